dravo_add_test(NAME lattice_history_tests
  SOURCES history/HistContainerTest.cpp history/HistoryKindsTest.cpp
          history/ClusterHistoriesTest.cpp history/HistorySetupTest.cpp
  LIBS ostrel)
if(TARGET lattice_history_tests)
  target_compile_definitions(lattice_history_tests PRIVATE
    DRAVO_HISTORY_GOLDEN_DIR="${CMAKE_CURRENT_LIST_DIR}/golden")
endif()
dravo_add_test(NAME lattice_history_mpi_tests SOURCES history/HistContainerMpiTest.cpp LIBS ostrel PROCESSES 2)
