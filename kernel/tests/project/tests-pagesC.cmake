# The batch simulation page reader.
dravo_add_test(NAME kernel_pages_batch_tests
  SOURCES
    project/ProjectTestSupport.h
    project/BatchSimulationPageTest.cpp
  LIBS vantor Qt5::Core)
if(TARGET kernel_pages_batch_tests)
  target_compile_definitions(kernel_pages_batch_tests PRIVATE
    DRAVO_PROJECT_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
endif()
