dravo_add_test(NAME lattice_events_tests
  SOURCES
    events/AERecordsTest.cpp
    events/AEArchiveTest.cpp
    events/AEContainerTest.cpp
    events/AEMagnitudesTest.cpp
    events/EventThreadsTest.cpp
  LIBS ostrel)
