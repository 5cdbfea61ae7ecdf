dravo_add_test(NAME lattice_cell_tests
  SOURCES
    generation/BucketSetupTest.cpp
    generation/NodeBucketTest.cpp
    generation/SpringBucketTest.cpp
    generation/ZoneBucketTest.cpp
  LIBS ostrel)
