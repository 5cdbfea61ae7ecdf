dravo_add_test(NAME lattice_springquery_tests
  SOURCES
    mechanics/SpringQueriesTest.cpp
  LIBS ostrel)
