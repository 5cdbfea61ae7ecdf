# The engine's program object for the GUI framework and the framework
# kernel classes it derives from.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FrameworkInterfaces.h
  ${CMAKE_CURRENT_LIST_DIR}/FrameworkModules.h
  ${CMAKE_CURRENT_LIST_DIR}/FrameworkModules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RangeListProject.h
  ${CMAKE_CURRENT_LIST_DIR}/RangeListProject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Kernel.h
  ${CMAKE_CURRENT_LIST_DIR}/Kernel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KernelFull.h
  ${CMAKE_CURRENT_LIST_DIR}/KernelFull.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KernelLattice.h
  ${CMAKE_CURRENT_LIST_DIR}/KernelLattice.cpp
)
