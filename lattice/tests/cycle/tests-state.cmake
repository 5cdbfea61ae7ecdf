dravo_add_test(NAME lattice_state_body_tests
  SOURCES cycle/ImportedMicroseismicEventTest.cpp cycle/LatticeInterfaceArchiveTest.cpp
  LIBS ostrel)
dravo_add_test(NAME lattice_state_restart_tests SOURCES cycle/StateRestartTest.cpp LIBS ostrel)
