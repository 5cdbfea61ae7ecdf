# The periodic node brick: record layout, reader, the lattice's read of it,
# the node-count estimate of its replication and the built-in copy (made by
# tools/brickgen).
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Pbrick.h
  ${CMAKE_CURRENT_LIST_DIR}/NodeBrick.h
  ${CMAKE_CURRENT_LIST_DIR}/NodeBrick.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeBrick.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NodeCountEstimate.h
  ${CMAKE_CURRENT_LIST_DIR}/NodeCountEstimate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pbrick.qrc
)
