# The microcrack export over springs, the layer label of a node and the
# fluid element export.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KernelMicrocrackExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KernelFluidElementExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MicrocrackGeometry.h
)
