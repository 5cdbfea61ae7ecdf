# Joint properties, strength classes and the joint sets cut into the
# lattice: statistical disk and rectangle joints, facet sets (DFN, DXF,
# FracMan, rectangular), the joint-set pass and "Exclude Joint" layers.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/JointPass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JointSets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeJointProps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeJoints.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeJointSets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeFacetJoints.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeJointDriver.cpp
)
