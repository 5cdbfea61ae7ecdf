dravo_add_test(NAME lattice_exclude_tests
  SOURCES
    generation/ExcludeRegionTest.cpp
    generation/GlobalExcludesTest.cpp
  LIBS ostrel)
