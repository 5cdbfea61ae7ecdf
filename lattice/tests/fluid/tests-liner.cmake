dravo_add_test(NAME lattice_liner_tests
  SOURCES fluid/BoreholeLinerSpringsTest.cpp fluid/BoreholeArchiveTest.cpp
  LIBS ostrel)
