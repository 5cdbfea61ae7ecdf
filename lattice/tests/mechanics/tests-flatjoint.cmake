dravo_add_test(NAME lattice_flatjoint_tests
  SOURCES
    mechanics/FlatJointLawTest.cpp
  LIBS ostrel)
