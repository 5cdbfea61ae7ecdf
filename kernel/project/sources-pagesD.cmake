# Project file reading: fluids, proppant, solution and file-information pages.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DataBaseFluidsPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataBaseSolutionPage.cpp
)
