dravo_add_test(NAME lattice_casefile_tests SOURCES core/CaseFileTest.cpp)
