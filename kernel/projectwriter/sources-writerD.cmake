# Project file writing: the histories, simulation sequence, batch and
# parametric pages and the parametric merge files.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PageGroups.h
  ${CMAKE_CURRENT_LIST_DIR}/HfData2FileHistoriesPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HfData2FileSimSequencePage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HfData2FileBatchSimulationPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HfData2FileParametricStudy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HfData2FileMergeFiles.cpp
)
