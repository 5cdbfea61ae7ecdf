# The state file body: model flag, imported microseismic events, legacy
# stage section; the exported event record.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ImportedMicroseismicEvent.h
  ${CMAKE_CURRENT_LIST_DIR}/ImportedMicroseismicEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeInterfaceArchive.cpp
)
