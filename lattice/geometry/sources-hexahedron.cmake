# Hexahedral zones of grid files (depletion zones).
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Hexahedron.h
  ${CMAKE_CURRENT_LIST_DIR}/Hexahedron.cpp
)
