# Project file reading: the joint-set pages and the seam page.
dravo_add_test(NAME kernel_pages_jointsets_tests
  SOURCES
    project/ProjectTestSupport.h
    project/PagesTestSupport.h
    project/JointSetPagesTest.cpp
    project/SeamPageTest.cpp
    project/PageReadersCutFilesTest.cpp
  LIBS vantor Qt5::Core)
if(TARGET kernel_pages_jointsets_tests)
  target_compile_definitions(kernel_pages_jointsets_tests PRIVATE DRAVO_PROJECT_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
endif()
