# Lattice services: cluster pressures and area queries, displaced fluid
# joints, spring-force recomputation and the crack transfer onto a rebuilt lattice.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ClusterFluidNodes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClusterPressures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CrackTransfer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeServices.cpp
)
