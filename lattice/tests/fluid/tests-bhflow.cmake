dravo_add_test(NAME lattice_bhflow_tests
  SOURCES fluid/FluidBHContainerTest.cpp fluid/GlobalBoreholesTest.cpp fluid/WellboreFlowTest.cpp
  fluid/WellboreProppantTest.cpp
  LIBS ostrel)
dravo_add_test(NAME lattice_bhflow_mpi_tests SOURCES fluid/WellboreProppantMpiTest.cpp
  LIBS ostrel PROCESSES 2 4)
