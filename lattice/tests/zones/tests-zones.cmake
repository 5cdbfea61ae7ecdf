dravo_add_test(NAME lattice_zone_tests
  SOURCES
    zones/GridTest.cpp
    zones/ZoneExportTest.cpp
  LIBS ostrel)
