# Progress reporting, small dense solves, MPI reductions and the regions.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ProgressReporter.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgressReporter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DebugTrace.h
  ${CMAKE_CURRENT_LIST_DIR}/DebugTrace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DenseSolve.h
  ${CMAKE_CURRENT_LIST_DIR}/DenseSolve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MpiReduce.h
  ${CMAKE_CURRENT_LIST_DIR}/MpiReduce.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Region.h
  ${CMAKE_CURRENT_LIST_DIR}/Region.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegionContainer.h
  ${CMAKE_CURRENT_LIST_DIR}/RegionContainer.cpp
)
