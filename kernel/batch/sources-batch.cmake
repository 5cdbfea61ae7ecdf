# Simulation-sequence expansion, merge-file readers, the batch reset and the batch run.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BuildSimulationSequence.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoadXmlMergeFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeReset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResetSettingsPhases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RunBatch.cpp
)
