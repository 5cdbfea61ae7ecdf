dravo_add_test(NAME lattice_cycle_tests SOURCES cycle/CycleTest.cpp LIBS ostrel)
