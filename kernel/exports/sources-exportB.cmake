# The microcrack export over springs and the layer label of a node.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KernelMicrocrackExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MicrocrackGeometry.h
)
