dravo_add_test(NAME lattice_dxf_tests
  SOURCES
    generation/DXFReaderTest.cpp
    generation/DXFMalformedTest.cpp
    generation/DXFDataTest.cpp
  LIBS ostrel)
