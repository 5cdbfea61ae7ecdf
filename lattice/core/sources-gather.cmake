# Gathers of element records to rank 0 for the state file of a split run.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MPIElementBuffer.h
  ${CMAKE_CURRENT_LIST_DIR}/MPIElementBuffer.cpp
)
