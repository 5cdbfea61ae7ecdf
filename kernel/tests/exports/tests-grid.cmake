# Export grids: the corner-point grid and its files against golden files;
# the export grid reader, the grid-file creation and the depletion readers
# on a kernel with a model description.
dravo_add_test(NAME kernel_grid_file_tests
  SOURCES
    exports/CornerPointGridTest.cpp
    exports/KernelGridFileTest.cpp
    exports/KernelDepletionGridTest.cpp
  LIBS vantor ostrel Qt5::Core)
if(TARGET kernel_grid_file_tests)
  target_include_directories(kernel_grid_file_tests PRIVATE ${PROJECT_SOURCE_DIR}/lattice/tests)
  target_compile_definitions(kernel_grid_file_tests PRIVATE
    DRAVO_EXPORT_GOLDEN="${CMAKE_CURRENT_LIST_DIR}/golden")
endif()
