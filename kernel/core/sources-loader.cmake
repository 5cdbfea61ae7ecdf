# Project loading.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KernelLoad.cpp
)
