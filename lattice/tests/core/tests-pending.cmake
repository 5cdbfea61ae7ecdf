dravo_add_test(NAME lattice_pending_tests SOURCES core/PendingStagesTest.cpp LIBS ostrel)
