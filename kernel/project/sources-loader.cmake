# Project file reading: the rock block pages and the order of the page
# readers.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DataBaseModelPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataBasePageOrder.cpp
)
