dravo_add_test(NAME lattice_brick_tests
  SOURCES generation/NodeBrickTest.cpp generation/NodeCountEstimateTest.cpp
  LIBS ostrel)
