dravo_add_test(NAME lattice_neighbour_tests SOURCES core/GlobalNeighboursTest.cpp LIBS ostrel)
