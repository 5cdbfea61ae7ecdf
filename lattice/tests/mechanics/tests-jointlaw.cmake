dravo_add_test(NAME lattice_jointlaw_tests
  SOURCES
    mechanics/JointSpringLawTest.cpp
  LIBS ostrel)
