dravo_add_test(NAME lattice_model_tests
  SOURCES
    model/CADDataTest.cpp
    model/DistributionTest.cpp
    model/JointSetTest.cpp
    model/LabelTest.cpp
    model/ModelDataTest.cpp
    model/RecordDefaultsTest.cpp
    model/SeamTest.cpp
    model/UnitFactorsTest.cpp
  LIBS ostrel)
