dravo_add_test(NAME lattice_fluidheat_tests
  SOURCES fluid/FluidJointHeatTest.cpp
  LIBS ostrel)
