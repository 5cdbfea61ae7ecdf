dravo_add_test(NAME lattice_global_tests SOURCES core/GlobalTest.cpp LIBS ostrel)
