dravo_add_test(NAME lattice_voronoi_tests
  SOURCES
    generation/LatticeVoronoiTest.cpp
  LIBS ostrel voro++)
