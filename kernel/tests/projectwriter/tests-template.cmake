# The shipped project template and whole projects written from it and read
# back, in SI and in oil-field units.
dravo_add_test(NAME kernel_projectwriter_template_tests
  SOURCES
    projectwriter/WriterTestSupport.h
    projectwriter/FullModel.h
    projectwriter/StudyPagesSupport.h
    projectwriter/ProjectTemplateTest.cpp
  LIBS vantor Qt5::Core Qt5::Xml)
if(TARGET kernel_projectwriter_template_tests)
  target_compile_definitions(kernel_projectwriter_template_tests PRIVATE
    DRAVO_WRITER_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
endif()
