# The lattice section of the state file (Lattice::archive and the records
# it moves).
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LatticeSectionChecks.h
  ${CMAKE_CURRENT_LIST_DIR}/LatticeSectionChecks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeArchive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeArchiveNodes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeArchiveJointProps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeArchiveSprings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeIndexSpringsById.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeArchiveMicrocrackAreaHistory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeArchiveFailureLatency.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeArchiveSpringModels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeRelinkNodeClusters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeRelinkClusterFluidElements.cpp
)
