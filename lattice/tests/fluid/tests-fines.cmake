dravo_add_test(NAME lattice_fines_tests
  SOURCES fluid/PipeClustersTest.cpp fluid/ProppantFinesTest.cpp
  LIBS ostrel)
dravo_add_test(NAME lattice_fines_mpi_tests SOURCES fluid/ProppantFinesMpiTest.cpp
  LIBS ostrel PROCESSES 2 4)
