# The mainrock and stress pages and the order of the page readers.
dravo_add_test(NAME kernel_model_pages_tests
  SOURCES
    project/ProjectTestSupport.h
    project/PagesBTestSupport.h
    project/ModelPageTest.cpp
  LIBS vantor Qt5::Core)
if(TARGET kernel_model_pages_tests)
  target_compile_definitions(kernel_model_pages_tests PRIVATE
    DRAVO_PROJECT_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
endif()
