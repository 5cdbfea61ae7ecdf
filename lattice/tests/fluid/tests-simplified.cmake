dravo_add_test(NAME lattice_simplified_tests SOURCES fluid/SimplifiedLogicTest.cpp LIBS ostrel)
dravo_add_test(NAME lattice_simplified_mpi_tests SOURCES fluid/SimplifiedLogicMpiTest.cpp LIBS ostrel PROCESSES 1 2)
