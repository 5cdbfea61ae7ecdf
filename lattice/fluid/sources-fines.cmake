# Cluster links of the pipes, fines plugging and the joints' mixture density.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PipeClusters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProppantFines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MixtureDensity.cpp
)
