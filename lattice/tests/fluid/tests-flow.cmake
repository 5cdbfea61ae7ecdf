dravo_add_test(NAME lattice_flow_tests
  SOURCES fluid/PipeFlowTest.cpp fluid/FlowPassTest.cpp fluid/InitialPressuresTest.cpp fluid/PipeJointSumsTest.cpp
  LIBS ostrel)
