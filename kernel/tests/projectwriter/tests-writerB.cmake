# The seam pages of the project writer, read back through the seam page reader.
dravo_add_test(NAME kernel_projectwriter_seam_tests
  SOURCES
    projectwriter/WriterTestSupport.h
    projectwriter/SeamPagesTest.cpp
  LIBS vantor Qt5::Core Qt5::Xml)
if(TARGET kernel_projectwriter_seam_tests)
  target_compile_definitions(kernel_projectwriter_seam_tests PRIVATE
    DRAVO_WRITER_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
endif()
