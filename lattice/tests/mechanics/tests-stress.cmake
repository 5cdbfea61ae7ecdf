dravo_add_test(NAME lattice_stress_tests
  SOURCES
    mechanics/BulkModulusTest.cpp
    mechanics/InSituStressTest.cpp
    mechanics/LooseNodesTest.cpp
  LIBS ostrel)
