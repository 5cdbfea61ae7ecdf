dravo_add_test(NAME lattice_cluster_tests
  SOURCES
    generation/LatticeClustersTest.cpp
    generation/LatticeBoreholesTest.cpp
    generation/LatticeConnectivityTest.cpp
  LIBS ostrel)
dravo_add_test(NAME lattice_cluster_mpi_tests SOURCES generation/ClusterExchangeMpiTest.cpp LIBS ostrel PROCESSES 2)
