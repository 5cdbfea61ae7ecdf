dravo_add_test(NAME lattice_calibration_tests
  SOURCES
    mechanics/CalibrationTest.cpp
  LIBS ostrel)
