# History comparison and named tests on the cube model of the lattice tests.
dravo_add_test(NAME testtools_tests
  SOURCES
    testtools/CompareHistoryTest.cpp
    testtools/CompareTextFileTest.cpp
  LIBS vantor ostrel Qt5::Core)
if(TARGET testtools_tests)
  target_include_directories(testtools_tests PRIVATE ${PROJECT_SOURCE_DIR}/lattice/tests ${PROJECT_SOURCE_DIR}/kernel/tests)
endif()
