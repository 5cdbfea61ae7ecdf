dravo_add_test(NAME lattice_bhflow_tests
  SOURCES fluid/FluidBHContainerTest.cpp fluid/GlobalBoreholesTest.cpp fluid/WellboreFlowTest.cpp
  LIBS ostrel)
