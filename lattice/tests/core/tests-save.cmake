dravo_add_test(NAME lattice_save_tests SOURCES core/GlobalArchiveTest.cpp core/StateGoldenTest.cpp LIBS ostrel)
if(TARGET lattice_save_tests)
  target_compile_definitions(lattice_save_tests PRIVATE DRAVO_CORE_GOLDEN_DIR="${CMAKE_CURRENT_LIST_DIR}/golden")
endif()
