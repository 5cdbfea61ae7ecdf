# Project file writing: the resolution, depletion, boreholes and well trajectory pages.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HfData2FileResolutionPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HfData2FileBoreholes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HfData2FileWellTrajectory.cpp
)
