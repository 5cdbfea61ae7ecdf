# Lattice boreholes, perforation clusters with their node and spring marks,
# and the clusters' connectivity path.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SpringCandidates.h
  ${CMAKE_CURRENT_LIST_DIR}/LatticeBoreholes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeClusters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeConnectivity.cpp
)
