# The base lattice: nodes from brick replicas and springs between
# neighbouring nodes.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LatticeNodes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReplicaProgress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeSprings.cpp
)
