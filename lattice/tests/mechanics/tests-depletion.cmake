dravo_add_test(NAME lattice_depletion_tests
  SOURCES
    mechanics/DepletionTest.cpp
    mechanics/FluidNodeImportTest.cpp
    mechanics/ProppantTest.cpp
  LIBS ostrel)
