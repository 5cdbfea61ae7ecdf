# Page readers: resolution and depletion domains, simulation sequences and
# history definitions.
dravo_add_test(NAME kernel_pages_sequences_tests
  SOURCES
    project/ProjectTestSupport.h
    project/PagesBTestSupport.h
    project/ResolutionDomainPagesTest.cpp
    project/SimSequencePageTest.cpp
    project/HistoryPagesTest.cpp
    project/MissingPagesTest.cpp
  LIBS vantor Qt5::Core)
if(TARGET kernel_pages_sequences_tests)
  target_compile_definitions(kernel_pages_sequences_tests PRIVATE
    DRAVO_PROJECT_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
endif()
