dravo_add_test(NAME lattice_dxf_tests
  SOURCES
    dxf/DXFReaderTest.cpp
    dxf/DXFMalformedTest.cpp
    dxf/DXFDataTest.cpp
  LIBS ostrel)
