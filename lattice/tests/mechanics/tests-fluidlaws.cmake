dravo_add_test(NAME lattice_fluidlaws_tests
  SOURCES
    mechanics/FluidLawsTest.cpp
  LIBS ostrel)
