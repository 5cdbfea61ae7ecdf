dravo_add_test(NAME lattice_build_tests
  SOURCES
    generation/LatticeNodesTest.cpp
    generation/LatticeSpringsTest.cpp
    generation/LatticeBuildTest.cpp
    generation/GenerationTraceTest.cpp
  LIBS ostrel)
