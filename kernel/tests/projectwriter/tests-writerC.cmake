# Project file writing: the resolution and depletion pages.
dravo_add_test(NAME kernel_projectwriter_domain_pages_tests
  SOURCES
    projectwriter/WriterTestSupport.h
    projectwriter/DomainPagesTest.cpp
  LIBS vantor Qt5::Core Qt5::Xml)
if(TARGET kernel_projectwriter_domain_pages_tests)
  target_compile_definitions(kernel_projectwriter_domain_pages_tests PRIVATE
    DRAVO_WRITER_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
endif()
dravo_add_test(NAME kernel_projectwriter_boreholes_tests
  SOURCES
    projectwriter/WriterTestSupport.h
    projectwriter/BoreholesPageTest.cpp
  LIBS vantor Qt5::Core Qt5::Xml)
if(TARGET kernel_projectwriter_boreholes_tests)
  target_compile_definitions(kernel_projectwriter_boreholes_tests PRIVATE
    DRAVO_WRITER_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
endif()
dravo_add_test(NAME kernel_projectwriter_well_trajectory_tests
  SOURCES
    projectwriter/WriterTestSupport.h
    projectwriter/WellTrajectoryPageTest.cpp
  LIBS vantor Qt5::Core Qt5::Xml)
if(TARGET kernel_projectwriter_well_trajectory_tests)
  target_compile_definitions(kernel_projectwriter_well_trajectory_tests PRIVATE
    DRAVO_WRITER_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
endif()
