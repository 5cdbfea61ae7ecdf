dravo_add_test(NAME lattice_unit_tests
  SOURCES
    model/ModelDataChecksTest.cpp
    model/ModelDataUnitsTest.cpp
  LIBS ostrel)
