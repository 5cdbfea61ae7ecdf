# Page readers: resolution and depletion domains, simulation sequences,
# history definitions and the history kinds by name.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DataBaseResolutionDomainPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataBaseSimSequencePage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimSequenceItems.h
  ${CMAKE_CURRENT_LIST_DIR}/DataBaseHistoryPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HistoryTypeName.h
  ${CMAKE_CURRENT_LIST_DIR}/HistoryTypeName.cpp
)
