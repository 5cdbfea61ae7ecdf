dravo_add_test(NAME lattice_surface_tests
  SOURCES
    geometry/StlFacetTest.cpp
    geometry/SurfaceSetTest.cpp
  LIBS ostrel)
