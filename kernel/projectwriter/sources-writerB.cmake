# Project file writing: the seam pages and the joint-set pages.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HfData2FileSeams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HfData2FileJointSets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HfData2FileJointSetFiles.cpp
)
