dravo_add_test(NAME lattice_well_tests
  SOURCES
    model/ModelDataClustersTest.cpp
    model/ModelDataResolutionTest.cpp
    model/WellGeometryTest.cpp
  LIBS ostrel)
