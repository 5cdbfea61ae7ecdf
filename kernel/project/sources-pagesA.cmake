# Project file reading: the joint-set pages and the seam page.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PageValues.h
  ${CMAKE_CURRENT_LIST_DIR}/PageValues.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataBaseJointSetPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataBaseSeamPage.cpp
)
