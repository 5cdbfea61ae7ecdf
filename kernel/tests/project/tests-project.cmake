# Project file reading: keyword table and tree, tree writers, XML reading
# with its version handlers, the cursor, the static tables, and the fuzz
# table of the reader.
dravo_add_test(NAME kernel_project_tests
  SOURCES
    project/ProjectTestSupport.h
    project/KeywordTreeTest.cpp
    project/TreeWriterTest.cpp
    project/XmlReaderTest.cpp
    project/DataBaseTest.cpp
    project/StaticTablesTest.cpp
  LIBS vantor ostrel Qt5::Core)
dravo_add_test(NAME kernel_project_fuzz_tests
  SOURCES
    project/ProjectTestSupport.h
    project/XmlReaderFuzzTest.cpp
  LIBS vantor Qt5::Core)
foreach(t kernel_project_tests kernel_project_fuzz_tests)
  if(TARGET ${t})
    target_compile_definitions(${t} PRIVATE DRAVO_PROJECT_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
  endif()
endforeach()
