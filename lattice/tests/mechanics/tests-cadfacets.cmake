dravo_add_test(NAME lattice_cadfacet_tests
  SOURCES
    mechanics/CadLayersTest.cpp
  LIBS ostrel)
