dravo_add_test(NAME lattice_fluid_tables_tests
  SOURCES fluid/FluidTableTest.cpp fluid/FlowCalibrationTest.cpp fluid/FluidJointTablesTest.cpp
  LIBS ostrel)
