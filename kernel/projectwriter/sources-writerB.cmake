# Project file writing: the seam pages.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HfData2FileSeams.cpp
)
