dravo_add_test(NAME lattice_events_tests
  SOURCES
    events/AERecordsTest.cpp
    events/AEArchiveTest.cpp
    events/AESplitArchiveTest.cpp
    events/AEContainerTest.cpp
    events/AEMagnitudesTest.cpp
    events/EventThreadsTest.cpp
  LIBS ostrel)
dravo_add_test(NAME lattice_events_mpi_tests
  SOURCES
    events/AESplitArchiveMpiTest.cpp
  LIBS ostrel PROCESSES 2 4)
