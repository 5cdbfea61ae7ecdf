dravo_add_test(NAME lattice_refined_tests
  SOURCES
    generation/LatticeRefinedNodesTest.cpp
    generation/LatticeRefinedSpringsTest.cpp
    generation/LatticeRefinedBuildTest.cpp
  LIBS ostrel)
