dravo_add_test(NAME lattice_region_tests
  SOURCES core/ProgressReporterTest.cpp core/DenseSolveTest.cpp core/RegionContainerTest.cpp
  LIBS ostrel)
dravo_add_test(NAME lattice_mpi_reduce_tests SOURCES core/MpiReduceTest.cpp LIBS ostrel PROCESSES 2)
