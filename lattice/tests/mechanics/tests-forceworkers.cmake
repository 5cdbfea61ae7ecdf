dravo_add_test(NAME lattice_forceworker_tests
  SOURCES
    mechanics/SpringForceWorkersTest.cpp
    mechanics/SpringGatherTest.cpp
    mechanics/IntactPlainSpringsTest.cpp
  LIBS ostrel)

dravo_add_test(NAME lattice_step_golden_tests SOURCES mechanics/StepGoldenTest.cpp LIBS ostrel)
if(TARGET lattice_step_golden_tests)
  target_compile_definitions(lattice_step_golden_tests PRIVATE DRAVO_MECHANICS_GOLDEN_DIR="${CMAKE_CURRENT_LIST_DIR}/golden")
endif()
