# The kernel object, its run control and the dataset's state file.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Kernel.h
  ${CMAKE_CURRENT_LIST_DIR}/Kernel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KernelRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KernelSave.cpp
)
