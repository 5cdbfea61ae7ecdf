dravo_add_test(NAME lattice_timestep_tests
  SOURCES
    cycle/CriticalTimeStepTest.cpp
    cycle/SpringSearchTest.cpp
    cycle/ThermalSetupTest.cpp
  LIBS ostrel)
