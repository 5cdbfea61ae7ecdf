dravo_add_test(NAME lattice_services_tests
  SOURCES
    mechanics/ClusterPressuresTest.cpp
    mechanics/CrackTransferTest.cpp
    mechanics/LatticeServicesTest.cpp
  LIBS ostrel)
dravo_add_test(NAME lattice_services_mpi_tests SOURCES mechanics/ClusterPressuresMpiTest.cpp
  LIBS ostrel PROCESSES 2 4)
