dravo_add_test(NAME lattice_reset_services_tests
  SOURCES
    mechanics/BlockModelImportTest.cpp
    mechanics/ResetServicesTest.cpp
  LIBS ostrel)
