# The kernel's exports of model results as files.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HistoryTable.h
  ${CMAKE_CURRENT_LIST_DIR}/HistoryTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KernelExportCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KernelHistoryExports.cpp
)
