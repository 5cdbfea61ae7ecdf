# Perforation clusters.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ICluster.h
  ${CMAKE_CURRENT_LIST_DIR}/ClusterKey.h
  ${CMAKE_CURRENT_LIST_DIR}/Clust.h
  ${CMAKE_CURRENT_LIST_DIR}/Clust.cpp
)
