dravo_add_test(NAME lattice_modellink_tests SOURCES core/ModelDataLinkTest.cpp LIBS ostrel)
