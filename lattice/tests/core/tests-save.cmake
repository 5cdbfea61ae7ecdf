dravo_add_test(NAME lattice_save_tests SOURCES core/GlobalArchiveTest.cpp LIBS ostrel)
