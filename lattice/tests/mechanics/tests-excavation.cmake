dravo_add_test(NAME lattice_excavation_tests
  SOURCES
    mechanics/ExcavationTest.cpp
    mechanics/LinerTest.cpp
    mechanics/LooseNodeReferencesTest.cpp
  LIBS ostrel)
