# Simulation-sequence expansion, merge-file readers, the batch reset and the
# batch run through the kernel, on the cube models of the lattice tests.
dravo_add_test(NAME batch_tests
  SOURCES
    batch/SimSequenceExpansionTest.cpp
    batch/LatticeResetTest.cpp
    batch/BatchRunTest.cpp
  LIBS vantor ostrel Qt5::Core Qt5::Test)
if(TARGET batch_tests)
  target_include_directories(batch_tests PRIVATE ${PROJECT_SOURCE_DIR}/lattice/tests ${PROJECT_SOURCE_DIR}/kernel/tests)
  target_compile_definitions(batch_tests PRIVATE
    DRAVO_PROJECT_FIXTURES="${PROJECT_SOURCE_DIR}/kernel/tests/project/fixtures"
    DRAVO_BATCH_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
endif()
