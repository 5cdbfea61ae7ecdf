dravo_add_test(NAME lattice_latstore_tests SOURCES cycle/LatticeArchiveTest.cpp LIBS ostrel)
