target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LatticeSeams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MatrixFlow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MatrixPasses.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ThermalStep.cpp)
