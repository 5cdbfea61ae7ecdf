dravo_add_test(NAME lattice_material_tests SOURCES core/GlobalMaterialsTest.cpp LIBS ostrel)
