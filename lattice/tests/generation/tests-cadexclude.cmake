dravo_add_test(NAME lattice_cadexclude_tests
  SOURCES
    generation/CADExcludeTest.cpp
  LIBS ostrel)
