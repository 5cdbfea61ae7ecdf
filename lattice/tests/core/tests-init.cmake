dravo_add_test(NAME lattice_init_tests SOURCES core/GlobalInitializeTest.cpp LIBS ostrel)
