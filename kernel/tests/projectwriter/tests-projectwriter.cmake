# Project file writing: the writer's document, its error texts, golden files
# of small written projects and write-then-read round trips of the tables.
dravo_add_test(NAME kernel_projectwriter_tests
  SOURCES
    projectwriter/WriterTestSupport.h
    projectwriter/HfData2FileTest.cpp
    projectwriter/ModelTablesTest.cpp
    projectwriter/ModelPagesTest.cpp
  LIBS vantor Qt5::Core Qt5::Xml)
if(TARGET kernel_projectwriter_tests)
  target_compile_definitions(kernel_projectwriter_tests PRIVATE
    DRAVO_WRITER_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
endif()
