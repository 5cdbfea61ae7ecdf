# Page readers: boreholes with their clusters, and well trajectories.
dravo_add_test(NAME kernel_pages_wells_tests
  SOURCES
    project/ProjectTestSupport.h
    project/PagesTestSupport.h
    project/WellPagesTest.cpp
  LIBS vantor Qt5::Core)
if(TARGET kernel_pages_wells_tests)
  target_compile_definitions(kernel_pages_wells_tests PRIVATE
    DRAVO_PROJECT_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
endif()
