# Spring-model plug-ins with the loader of plug-in files, the lattice data
# imports, adaptive resolution and the temporary dataset of a split run.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DynamicLoader.h
  ${CMAKE_CURRENT_LIST_DIR}/DynamicLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KernelSpringModels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FluidCsvColumns.h
  ${CMAKE_CURRENT_LIST_DIR}/KernelFluidNodeImport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KernelAdaptiveResolution.cpp
)
target_link_libraries(vantor PRIVATE ${CMAKE_DL_LIBS})
