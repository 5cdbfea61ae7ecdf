# Depletion: pore-pressure drops from built-in domains and from zone files.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ApplyDepletion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApplyDepletionFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DepletionLoad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DepletionLoad.h
)
