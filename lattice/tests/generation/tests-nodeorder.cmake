dravo_add_test(NAME lattice_nodeorder_tests
  SOURCES
    generation/SpaceFillingOrderTest.cpp
  LIBS ostrel)
