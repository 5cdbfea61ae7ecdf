# Diversion balls in the clusters' exit pipes, and the strength of slipped
# joints given back.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ClusterPipeMaps.h
  ${CMAKE_CURRENT_LIST_DIR}/LatticeApplyPluggingBalls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeCollectClusterPipes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticePlugByIncrementalVolume.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticePlugByInjectionRate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeReinstallJointStrength.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeRemoveDiversionBalls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeReportClusterPlugging.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeUnplugClusterPipes.cpp
)
