dravo_add_test(NAME lattice_gather_mpi_tests
  SOURCES core/MPIElementBufferMpiTest.cpp
  LIBS ostrel
  PROCESSES 2 4)
