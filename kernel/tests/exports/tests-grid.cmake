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

# The microcrack export on an export grid on a kernel with a small model.
dravo_add_test(NAME kernel_microcrack_grid_export_tests
  SOURCES exports/KernelMicrocrackGridExportTest.cpp
  LIBS vantor ostrel Qt5::Core)
if(TARGET kernel_microcrack_grid_export_tests)
  target_include_directories(kernel_microcrack_grid_export_tests PRIVATE ${PROJECT_SOURCE_DIR}/lattice/tests)
  target_compile_definitions(kernel_microcrack_grid_export_tests PRIVATE
    DRAVO_EXPORT_GOLDEN="${CMAKE_CURRENT_LIST_DIR}/golden")
endif()

# Under mpirun: the microcrack grid rows of all ranks as one process writes
# them; a grid file written once.
dravo_add_test(NAME kernel_grid_ranks_tests
  SOURCES exports/KernelGridRanksTest.cpp
  LIBS vantor ostrel Qt5::Core
  PROCESSES 1 2 4)
if(TARGET kernel_grid_ranks_tests)
  target_include_directories(kernel_grid_ranks_tests PRIVATE ${PROJECT_SOURCE_DIR}/lattice/tests)
endif()
