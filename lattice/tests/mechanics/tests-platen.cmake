dravo_add_test(NAME lattice_platen_tests SOURCES mechanics/PlatenVelocityTest.cpp LIBS ostrel)
