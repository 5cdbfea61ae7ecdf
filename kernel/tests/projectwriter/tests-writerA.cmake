# Project file writing: the solution, fluids and proppant pages.
dravo_add_test(NAME kernel_projectwriter_writerA_tests
  SOURCES
    projectwriter/WriterTestSupport.h
    projectwriter/SolutionFluidPagesTest.cpp
  LIBS vantor Qt5::Core Qt5::Xml)
if(TARGET kernel_projectwriter_writerA_tests)
  target_compile_definitions(kernel_projectwriter_writerA_tests PRIVATE
    DRAVO_WRITER_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
endif()
