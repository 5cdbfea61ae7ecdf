# Project file writing: the resolution and depletion pages.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HfData2FileResolutionPages.cpp
)
