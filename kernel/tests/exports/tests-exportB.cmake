# The microcrack export over springs: refusals, headers and messages on a
# kernel with a small model; placement and orientation rules.
dravo_add_test(NAME kernel_microcrack_export_tests
  SOURCES exports/KernelMicrocrackExportTest.cpp
  LIBS vantor ostrel Qt5::Core)
if(TARGET kernel_microcrack_export_tests)
  target_include_directories(kernel_microcrack_export_tests PRIVATE ${PROJECT_SOURCE_DIR}/lattice/tests)
endif()

# The fluid element export on a kernel with a small model.
dravo_add_test(NAME kernel_fluid_element_export_tests
  SOURCES exports/KernelFluidElementExportTest.cpp
  LIBS vantor ostrel Qt5::Core)
if(TARGET kernel_fluid_element_export_tests)
  target_include_directories(kernel_fluid_element_export_tests PRIVATE ${PROJECT_SOURCE_DIR}/lattice/tests)
endif()

# Under mpirun: rank 0 writes; the fluid rows of all ranks once per global id.
dravo_add_test(NAME kernel_exports_ranks_tests
  SOURCES exports/KernelExportsRanksTest.cpp
  LIBS vantor ostrel Qt5::Core
  PROCESSES 2 4)
if(TARGET kernel_exports_ranks_tests)
  target_include_directories(kernel_exports_ranks_tests PRIVATE ${PROJECT_SOURCE_DIR}/lattice/tests)
endif()
