# The kernel object, its run control and the dataset's state file. The cube
# models come from the lattice tests' fixtures.
dravo_add_test(NAME kernel_tests
  SOURCES
    core/KernelTestSupport.h
    core/KernelTest.cpp
    core/KernelRunTest.cpp
    core/KernelSaveTest.cpp
  LIBS vantor ostrel Qt5::Core)
if(TARGET kernel_tests)
  target_include_directories(kernel_tests PRIVATE ${PROJECT_SOURCE_DIR}/lattice/tests)
endif()
