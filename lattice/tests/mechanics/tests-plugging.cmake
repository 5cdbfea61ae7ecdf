dravo_add_test(NAME lattice_plugging_tests
  SOURCES
    mechanics/PluggingBallsTest.cpp
    mechanics/ReinstallJointStrengthTest.cpp
  LIBS ostrel)
