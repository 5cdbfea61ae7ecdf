# Test tools for external drivers: history and text-file comparison, named tests.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CompareHistory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompareTextFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Test.h
  ${CMAKE_CURRENT_LIST_DIR}/Test.cpp
)
