# The design libraries among the static tables.
dravo_add_test(NAME kernel_design_tables_tests
  SOURCES
    project/ProjectTestSupport.h
    project/DesignTablesTest.cpp
  LIBS vantor Qt5::Core)
if(TARGET kernel_design_tables_tests)
  target_compile_definitions(kernel_design_tables_tests PRIVATE
    DRAVO_PROJECT_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
endif()
