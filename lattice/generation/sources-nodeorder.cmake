# Space-filling-curve order of the nodes of Voronoi and refined lattices,
# with their springs sorted by end nodes.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SpaceFillingOrder.h
  ${CMAKE_CURRENT_LIST_DIR}/SpaceFillingOrder.cpp
)
