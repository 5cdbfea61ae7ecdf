# The parametric-study page readers and the merge-file readers.
dravo_add_test(NAME kernel_pages_parametric_tests
  SOURCES
    project/ProjectTestSupport.h
    project/ParametricStudyPagesTest.cpp
  LIBS vantor Qt5::Core)
if(TARGET kernel_pages_parametric_tests)
  target_compile_definitions(kernel_pages_parametric_tests PRIVATE
    DRAVO_PROJECT_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
endif()
