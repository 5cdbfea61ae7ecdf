dravo_add_test(NAME lattice_fluidsave_tests
  SOURCES fluid/FluidJointArchiveTest.cpp
  LIBS ostrel)
