dravo_add_test(NAME lattice_spring_tests
  SOURCES
    core/SpringPackingTest.cpp
    core/SpringStrengthTest.cpp
    core/SpringFluidCouplingTest.cpp
    core/SpringInitialStressTest.cpp
    core/SpringLinksTest.cpp
  LIBS ostrel)
