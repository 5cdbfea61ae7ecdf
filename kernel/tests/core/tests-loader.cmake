# Project loading through the kernel, on the project fixtures.
dravo_add_test(NAME kernel_load_tests
  SOURCES
    core/KernelTestSupport.h
    core/KernelLoadTest.cpp
  LIBS vantor ostrel Qt5::Core)
if(TARGET kernel_load_tests)
  target_include_directories(kernel_load_tests PRIVATE ${PROJECT_SOURCE_DIR}/lattice/tests)
  target_compile_definitions(kernel_load_tests PRIVATE
    DRAVO_PROJECT_FIXTURES="${PROJECT_SOURCE_DIR}/kernel/tests/project/fixtures")
endif()
