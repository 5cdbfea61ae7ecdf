# Spring-model plug-ins: three small plug-in files (a working model, one
# whose factory creates nothing, one without an entry) loaded by the kernel.
if(DRAVO_BUILD_TESTS)
  foreach(kind 0 1 2)
    add_library(test_smodel_${kind} MODULE core/TestSpringModelPlugin.cpp)
    target_link_libraries(test_smodel_${kind} PRIVATE vantor ostrel Qt5::Core)
    target_compile_definitions(test_smodel_${kind} PRIVATE PLUGIN_KIND=${kind})
  endforeach()
endif()
dravo_add_test(NAME kernel_plugin_tests
  SOURCES
    core/KernelTestSupport.h
    core/KernelSpringModelsTest.cpp
  LIBS vantor ostrel Qt5::Core)
if(TARGET kernel_plugin_tests)
  target_include_directories(kernel_plugin_tests PRIVATE ${PROJECT_SOURCE_DIR}/lattice/tests)
  add_dependencies(kernel_plugin_tests test_smodel_0 test_smodel_1 test_smodel_2)
  target_compile_definitions(kernel_plugin_tests PRIVATE
    DRAVO_TEST_PLUGIN_GOOD="$<TARGET_FILE:test_smodel_0>"
    DRAVO_TEST_PLUGIN_NULL="$<TARGET_FILE:test_smodel_1>"
    DRAVO_TEST_PLUGIN_NO_ENTRY="$<TARGET_FILE:test_smodel_2>")
endif()

# Lattice data imports, adaptive resolution and the temporary dataset of a
# split run, in one process.
dravo_add_test(NAME kernel_services_tests
  SOURCES
    core/KernelTestSupport.h
    core/KernelImportsTest.cpp
    core/KernelAdaptiveResolutionTest.cpp
  LIBS vantor ostrel Qt5::Core)
if(TARGET kernel_services_tests)
  target_include_directories(kernel_services_tests PRIVATE ${PROJECT_SOURCE_DIR}/lattice/tests)
endif()

# Under mpirun: the temporary dataset of a split run on every rank.
dravo_add_test(NAME kernel_split_dataset_ranks_tests
  SOURCES
    core/KernelTestSupport.h
    core/KernelSplitRunDatasetRanksTest.cpp
  LIBS vantor ostrel Qt5::Core
  PROCESSES 2)
if(TARGET kernel_split_dataset_ranks_tests)
  target_include_directories(kernel_split_dataset_ranks_tests PRIVATE ${PROJECT_SOURCE_DIR}/lattice/tests)
endif()
