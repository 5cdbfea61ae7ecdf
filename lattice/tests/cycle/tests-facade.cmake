dravo_add_test(NAME lattice_facade_tests SOURCES cycle/LatticeInterfaceTest.cpp LIBS ostrel Qt5::Core)
dravo_add_test(NAME lattice_facade_setup_tests SOURCES cycle/FacadeSetupTest.cpp LIBS ostrel Qt5::Core)
dravo_add_test(NAME lattice_compare_tests SOURCES cycle/CompareTextFileTest.cpp LIBS ostrel Qt5::Core)
