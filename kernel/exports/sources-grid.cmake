# Export grids: the grid-file line reader, the export grid and depletion
# readers, the corner-point grid and its creation, the microcrack export on
# an export grid.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GridTokens.h
  ${CMAKE_CURRENT_LIST_DIR}/GridTokens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BoundarySurface.h
  ${CMAKE_CURRENT_LIST_DIR}/BoundarySurface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CornerPointGrid.h
  ${CMAKE_CURRENT_LIST_DIR}/CornerPointGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KernelExportGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KernelCreateGridFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KernelDepletionGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KernelMicrocrackGridExport.cpp
)
