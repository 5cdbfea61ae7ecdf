# The node, matrix flow, joint displacement, pipe and FracMan exports, and
# the gathering of a split run's rows to rank 0.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ExportFile.h
  ${CMAKE_CURRENT_LIST_DIR}/RankGather.h
  ${CMAKE_CURRENT_LIST_DIR}/RankGather.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KernelNodeExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KernelMatrixExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KernelJointDisplacementExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KernelPipeExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KernelFracmanExport.cpp
)
