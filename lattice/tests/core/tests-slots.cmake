dravo_add_test(NAME lattice_slots_tests
  SOURCES core/ILatticeSlotsTest.cpp core/NodeMaterialByNameTest.cpp core/GlobalPipeIndexTest.cpp
  LIBS ostrel)
