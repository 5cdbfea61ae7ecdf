dravo_add_test(NAME lattice_contact_tests
  SOURCES
    mechanics/ContactLawTest.cpp
    mechanics/CrackConnectivityTest.cpp
  LIBS ostrel)
