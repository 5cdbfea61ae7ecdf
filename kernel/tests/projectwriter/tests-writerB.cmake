# The seam and joint-set pages of the project writer, read back through the
# page readers.
dravo_add_test(NAME kernel_projectwriter_seam_tests
  SOURCES
    projectwriter/WriterTestSupport.h
    projectwriter/SeamPagesTest.cpp
    projectwriter/JointSetPagesTest.cpp
  LIBS vantor Qt5::Core Qt5::Xml)
if(TARGET kernel_projectwriter_seam_tests)
  target_compile_definitions(kernel_projectwriter_seam_tests PRIVATE
    DRAVO_WRITER_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
endif()
