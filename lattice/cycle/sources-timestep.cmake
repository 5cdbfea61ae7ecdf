# Time-step bounds of the lattice, the thermal set-up, the clusters'
# injected-fluid temperature and the cluster and spring searches.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/OwnEntities.h
  ${CMAKE_CURRENT_LIST_DIR}/SpringNeighbourhood.h
  ${CMAKE_CURRENT_LIST_DIR}/LatticeAccumulateSpringGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeApplyFaceTemperatures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeApplyFaceValue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeComputeConductionTimestep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeFindClosestSpring.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeFindCluster.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeInitializeTemperatures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeLocalSpringTensor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeSetInjectedFluidTemperature.cpp
)
