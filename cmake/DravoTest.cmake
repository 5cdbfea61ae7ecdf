# dravo_add_test(NAME name SOURCES ... LIBS ... [PROCESSES n] [GUI])
# Declares one GoogleTest executable and registers it with CTest. With
# PROCESSES the test runs under mpirun on that many processes.
function(dravo_add_test)
  if(NOT DRAVO_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "GUI" "NAME;PROCESSES" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(T_PROCESSES)
    target_link_libraries(${T_NAME} PRIVATE MPI::MPI_CXX)
    set(launcher ${MPIEXEC_EXECUTABLE} --oversubscribe ${MPIEXEC_NUMPROC_FLAG} ${T_PROCESSES})
    add_test(NAME ${T_NAME}_np${T_PROCESSES} COMMAND ${launcher} $<TARGET_FILE:${T_NAME}>)
    # Open MPI refuses to start as root unless told; CI and containers run as root.
    set_tests_properties(${T_NAME}_np${T_PROCESSES} PROPERTIES PROCESSORS ${T_PROCESSES}
      ENVIRONMENT "OMPI_ALLOW_RUN_AS_ROOT=1;OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1;OMPI_MCA_rmaps_base_oversubscribe=1")
    if(DRAVO_SANITIZE)
      # Open MPI keeps allocations alive past MPI_Finalize; leak reports there are not ours.
      set_property(TEST ${T_NAME}_np${T_PROCESSES} APPEND PROPERTY ENVIRONMENT ASAN_OPTIONS=detect_leaks=0)
    endif()
  else()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  endif()
  if(T_GUI)
    set_property(TEST ${T_NAME} APPEND PROPERTY ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endif()
endfunction()
