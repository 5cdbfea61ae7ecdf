# Entity containers, state-file primitives and the packed-record stream format.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/IMPIDomain.h
  ${CMAKE_CURRENT_LIST_DIR}/ProcessDomain.h
  ${CMAKE_CURRENT_LIST_DIR}/ProcessDomain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeVector.h
  ${CMAKE_CURRENT_LIST_DIR}/MultiContainer.h
  ${CMAKE_CURRENT_LIST_DIR}/Archive.h
  ${CMAKE_CURRENT_LIST_DIR}/Archive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataStreamSetup.h
  ${CMAKE_CURRENT_LIST_DIR}/DataStreamSetup.cpp
)
