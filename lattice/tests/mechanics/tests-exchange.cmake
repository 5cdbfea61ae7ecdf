dravo_add_test(NAME lattice_exchange_tests SOURCES mechanics/BrokenSpringExchangeTest.cpp LIBS ostrel)
dravo_add_test(NAME lattice_exchange_mpi_tests SOURCES mechanics/BrokenSpringExchangeMpiTest.cpp
  LIBS ostrel PROCESSES 2)
# The same executable again on 4 processes (one target, a second CTest entry).
if(DRAVO_BUILD_TESTS)
  add_test(NAME lattice_exchange_mpi_tests_np4
    COMMAND ${MPIEXEC_EXECUTABLE} --oversubscribe ${MPIEXEC_NUMPROC_FLAG} 4 $<TARGET_FILE:lattice_exchange_mpi_tests>)
  set_tests_properties(lattice_exchange_mpi_tests_np4 PROPERTIES PROCESSORS 4
    ENVIRONMENT "OMPI_ALLOW_RUN_AS_ROOT=1;OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1;OMPI_MCA_rmaps_base_oversubscribe=1")
  if(DRAVO_SANITIZE)
    set_property(TEST lattice_exchange_mpi_tests_np4 APPEND PROPERTY ENVIRONMENT ASAN_OPTIONS=detect_leaks=0)
  endif()
endif()
