# The node, matrix flow, joint displacement, pipe and FracMan exports on a
# kernel with a small model (golden files in golden/), the pieces the
# gathered exports share, and every export on a disk that refuses writes.
dravo_add_test(NAME kernel_gathered_exports_tests
  SOURCES
    exports/RankGatherTest.cpp
    exports/KernelNodeExportTest.cpp
    exports/KernelMatrixExportTest.cpp
    exports/KernelJointDisplacementExportTest.cpp
    exports/KernelPipeExportTest.cpp
    exports/KernelFracmanExportTest.cpp
    exports/KernelExportWriteFailureTest.cpp
  LIBS vantor ostrel Qt5::Core)
if(TARGET kernel_gathered_exports_tests)
  target_include_directories(kernel_gathered_exports_tests PRIVATE ${PROJECT_SOURCE_DIR}/lattice/tests)
  target_compile_definitions(kernel_gathered_exports_tests PRIVATE
    DRAVO_EXPORT_GOLDEN="${CMAKE_CURRENT_LIST_DIR}/golden")
endif()

# Under mpirun: rows gathered from slabs of the model box equal one process's.
dravo_add_test(NAME kernel_gathered_exports_ranks_tests
  SOURCES exports/KernelGatheredExportsRanksTest.cpp
  LIBS vantor ostrel Qt5::Core
  PROCESSES 1 2 4)
if(TARGET kernel_gathered_exports_ranks_tests)
  target_include_directories(kernel_gathered_exports_ranks_tests PRIVATE ${PROJECT_SOURCE_DIR}/lattice/tests)
  target_compile_definitions(kernel_gathered_exports_ranks_tests PRIVATE
    DRAVO_EXPORT_GOLDEN="${CMAKE_CURRENT_LIST_DIR}/golden")
endif()
