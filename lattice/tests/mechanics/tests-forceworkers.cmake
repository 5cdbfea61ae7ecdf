dravo_add_test(NAME lattice_forceworker_tests
  SOURCES
    mechanics/SpringForceWorkersTest.cpp
    mechanics/SpringGatherTest.cpp
  LIBS ostrel)
