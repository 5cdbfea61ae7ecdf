dravo_add_test(NAME lattice_matrix_tests
  SOURCES
    mechanics/LatticeSeamsTest.cpp
    mechanics/MatrixFlowTest.cpp
    mechanics/MatrixPassesTest.cpp
    mechanics/ThermalStepTest.cpp
  LIBS ostrel)
