target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ContactLaw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CrackConnectivity.cpp
)
