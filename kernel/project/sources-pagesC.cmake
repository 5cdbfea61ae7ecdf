# Project file reading: the batch simulation page and its post-processing
# items.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DataBaseBatchSimulationPage.cpp
)
