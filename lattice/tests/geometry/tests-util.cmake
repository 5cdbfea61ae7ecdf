dravo_add_test(NAME lattice_util_tests
  SOURCES
    geometry/UtilOrientationTest.cpp
    geometry/UtilInsideTest.cpp
    geometry/UtilIntersectTest.cpp
  LIBS ostrel)
