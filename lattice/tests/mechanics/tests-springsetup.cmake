dravo_add_test(NAME lattice_springsetup_tests
  SOURCES
    mechanics/SpringSetupTest.cpp
    mechanics/StimulatedAreaTest.cpp
  LIBS ostrel)
