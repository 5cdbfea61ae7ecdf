target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/IHistoryContainer.h
  ${CMAKE_CURRENT_LIST_DIR}/HistContainer.h
  ${CMAKE_CURRENT_LIST_DIR}/HistContainer.cpp
)
