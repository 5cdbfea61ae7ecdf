# Trimming of overlapped nodes and the springs of Voronoi lattices (Voro++).
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LatticeVoronoi.cpp
)
