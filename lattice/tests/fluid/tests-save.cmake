dravo_add_test(NAME lattice_fluidsave_tests
  SOURCES fluid/FluidJointArchiveTest.cpp
  LIBS ostrel)
dravo_add_test(NAME lattice_fluidsave_mpi_tests
  SOURCES fluid/FluidJointArchiveMpiTest.cpp
  LIBS ostrel
  PROCESSES 2 4)
