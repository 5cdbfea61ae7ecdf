# Proppant concentrations, fluid-node apertures and proppant fines of batch
# steps, and the import of fluid nodes of an earlier run.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ApplyProppantAreaConcentration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApplyProppantConcentration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApplyProppantFines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FluidNodeSelection.h
  ${CMAKE_CURRENT_LIST_DIR}/ImportedFJoint.h
  ${CMAKE_CURRENT_LIST_DIR}/ImportFluidNodeAperture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImportFluidNodePropConc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SetFluidNodeAperture.cpp
)
