dravo_add_test(NAME lattice_clust_tests
  SOURCES fluid/ClustTest.cpp fluid/ClustFluidJointsTest.cpp
  LIBS ostrel)
