dravo_add_test(NAME lattice_zone_tests
  SOURCES
    generation/GridTest.cpp
    generation/ZoneExportTest.cpp
  LIBS ostrel)
