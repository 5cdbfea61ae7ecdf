# Project file writing: the histories, simulation sequence, batch and
# parametric pages and the merge files, read back through the readers.
dravo_add_test(NAME kernel_projectwriter_study_pages_tests
  SOURCES
    projectwriter/WriterTestSupport.h
    projectwriter/StudyPagesSupport.h
    projectwriter/StudyPagesTest.cpp
    projectwriter/MergeFilesTest.cpp
  LIBS vantor Qt5::Core Qt5::Xml)
if(TARGET kernel_projectwriter_study_pages_tests)
  target_compile_definitions(kernel_projectwriter_study_pages_tests PRIVATE
    DRAVO_WRITER_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
endif()
