# The kernel's exports: table formats against golden files, and the
# exports' checks and messages on a kernel with a small model.
dravo_add_test(NAME kernel_exports_tests
  SOURCES
    exports/HistoryTableTest.cpp
    exports/KernelHistoryExportsTest.cpp
  LIBS vantor ostrel Qt5::Core)
if(TARGET kernel_exports_tests)
  target_include_directories(kernel_exports_tests PRIVATE ${PROJECT_SOURCE_DIR}/lattice/tests)
  target_compile_definitions(kernel_exports_tests PRIVATE
    DRAVO_EXPORT_GOLDEN="${CMAKE_CURRENT_LIST_DIR}/golden")
endif()

# Under mpirun: rank 0 writes, every rank takes part in the check and the barrier.
dravo_add_test(NAME kernel_exports_mpi_tests
  SOURCES exports/KernelHistoryExportsMpiTest.cpp
  LIBS vantor ostrel Qt5::Core
  PROCESSES 2 4)
if(TARGET kernel_exports_mpi_tests)
  target_include_directories(kernel_exports_mpi_tests PRIVATE ${PROJECT_SOURCE_DIR}/lattice/tests)
endif()
