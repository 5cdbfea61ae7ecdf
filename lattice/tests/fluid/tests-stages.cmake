dravo_add_test(NAME lattice_stage_tests
  SOURCES fluid/StagesTest.cpp fluid/StageActivationTest.cpp fluid/FluidInitialisationTest.cpp
  LIBS ostrel)
