target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AE.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AEContainer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AEContainerArchive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AESlipJoint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AESlipJointVector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AETensionEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CombineMicroseismicEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CopyTensionEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GatherEventsForArchive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GatheredEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PositionId.cpp
)
