dravo_add_test(NAME lattice_entities_tests
  SOURCES core/NodeTest.cpp core/NodeArrayTest.cpp core/SpringTest.cpp core/LatticeTest.cpp
  LIBS ostrel)
