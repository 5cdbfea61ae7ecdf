# Project file writing: the resolution, depletion and boreholes pages.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HfData2FileResolutionPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HfData2FileBoreholes.cpp
)
