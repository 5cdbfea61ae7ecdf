dravo_add_test(NAME lattice_motion_tests
  SOURCES
    mechanics/LatticeMaterialsTest.cpp
    mechanics/LawOfMotionTest.cpp
    mechanics/SpringPreparationTest.cpp
  LIBS ostrel)
