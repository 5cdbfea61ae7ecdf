dravo_add_test(NAME lattice_tunnel_tests
  SOURCES
    model/PerfTunnelDesignTest.cpp
    model/ZedEredFullExcavationTest.cpp
  LIBS ostrel)
