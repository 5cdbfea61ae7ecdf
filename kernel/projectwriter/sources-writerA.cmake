# Project file writing: the solution, fluids and proppant pages.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HfData2FileSolutionPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HfData2FileFluidPages.cpp
)
