target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LatticeMaterials.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LawOfMotion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpringPreparation.cpp
)
