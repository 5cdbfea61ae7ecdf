dravo_add_test(NAME lattice_forcedisplacement_tests
  SOURCES
    mechanics/ForceDisplacementTest.cpp
  LIBS ostrel)
dravo_add_test(NAME lattice_forcedisplacement_mpi_tests
  SOURCES
    mechanics/ForceDisplacementMpiTest.cpp
  LIBS ostrel PROCESSES 2 4)
