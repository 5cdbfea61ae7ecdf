target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BulkModulus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InSituStress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LooseNodes.cpp
)
