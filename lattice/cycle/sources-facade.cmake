target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ImportedMicroseismicEvent.h
  ${CMAKE_CURRENT_LIST_DIR}/LatticeInterface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeInterface.h
  ${CMAKE_CURRENT_LIST_DIR}/LatticeInterfaceCompareTextFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeInterfaceInit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeInterfaceSetup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MPIAdaptiveResolution.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MPIAdaptiveResolution.h
  ${CMAKE_CURRENT_LIST_DIR}/Trace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Trace.h
)
