target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/IGrid.h
  ${CMAKE_CURRENT_LIST_DIR}/Grid.h
  ${CMAKE_CURRENT_LIST_DIR}/Grid.cpp
)
