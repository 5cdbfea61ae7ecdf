# Breakage decided by rank 0 for all processes: candidate records and their exchange.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BreakCandidateRecord.h
  ${CMAKE_CURRENT_LIST_DIR}/BrokenSpringExchange.h
  ${CMAKE_CURRENT_LIST_DIR}/BrokenSpringExchange.cpp)
