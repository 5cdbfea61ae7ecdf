# Checks of a model description and of a batch step before a run.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/VerifyModelData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VerifyBatchItemData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RebuildInjectionSchedule.cpp
)
