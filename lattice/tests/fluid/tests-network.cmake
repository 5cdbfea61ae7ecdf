dravo_add_test(NAME lattice_network_tests
  SOURCES fluid/FluidJointTest.cpp fluid/FJointTest.cpp fluid/FJointGroupTest.cpp fluid/FJointCellSpaceTest.cpp
  LIBS ostrel)
