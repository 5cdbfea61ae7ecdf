target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SpringSetup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpringVariability.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StimulatedArea.cpp
)
