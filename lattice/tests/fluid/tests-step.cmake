dravo_add_test(NAME lattice_fluidstep_tests
  SOURCES fluid/FluidJointStepTest.cpp fluid/FlowTotalsTest.cpp
  LIBS ostrel)
