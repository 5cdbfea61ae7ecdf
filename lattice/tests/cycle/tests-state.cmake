dravo_add_test(NAME lattice_state_body_tests
  SOURCES cycle/ImportedMicroseismicEventTest.cpp cycle/LatticeInterfaceArchiveTest.cpp
  LIBS ostrel)
