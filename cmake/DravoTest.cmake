# dravo_add_test(NAME name SOURCES ... LIBS ... [PROCESSES n ...] [SHARDS n]
#                [ALONE Suite.case ...] [GUI] [OWN_ENTRIES])
# Declares one GoogleTest executable and registers it with CTest. With
# PROCESSES the test runs under mpirun once for each process count given,
# with a shared MPI main. With SHARDS the executable's cases are dealt out to
# n CTest entries name_shard0 .. (GoogleTest's sharding), which CTest runs side
# by side: for programs whose cases each take long. Each ALONE case gets a
# CTest entry of its own (name_case) and is left out of the shards: the
# longest cases, so that no shard waits for two of them. With OWN_ENTRIES
# the caller registers the executable's CTest entries itself.
function(dravo_add_test)
  if(NOT DRAVO_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "GUI;OWN_ENTRIES" "NAME;SHARDS" "SOURCES;LIBS;PROCESSES;ALONE" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(T_PROCESSES)
    # One CTest entry per process count of the list, all on one executable.
    target_sources(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/MpiTestMain.cpp)
    target_link_libraries(${T_NAME} PRIVATE MPI::MPI_CXX)
    foreach(np ${T_PROCESSES})
      set(test ${T_NAME}_np${np})
      add_test(NAME ${test} COMMAND ${MPIEXEC_EXECUTABLE} --oversubscribe ${MPIEXEC_NUMPROC_FLAG} ${np} $<TARGET_FILE:${T_NAME}>)
      # Open MPI refuses to start as root unless told; CI and containers run as root.
      # Each run keeps its Open MPI session directory apart: runs started side by
      # side under one shared session root remove it under each other.
      set(session ${CMAKE_BINARY_DIR}/mpi-sessions/${test})
      file(MAKE_DIRECTORY ${session})
      set_tests_properties(${test} PROPERTIES PROCESSORS ${np}
        ENVIRONMENT "OMPI_ALLOW_RUN_AS_ROOT=1;OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1;OMPI_MCA_rmaps_base_oversubscribe=1;OMPI_MCA_orte_tmpdir_base=${session}"
        # The topology probe of mpirun opens the X display when DISPLAY is set
        # and fails the run when that connection breaks (under xvfb-run).
        ENVIRONMENT_MODIFICATION "DISPLAY=unset:")
      if(DRAVO_SANITIZE)
        # Open MPI keeps allocations alive past MPI_Finalize; leak reports there are not ours.
        set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ASAN_OPTIONS=detect_leaks=0)
      endif()
    endforeach()
  elseif(T_OWN_ENTRIES)
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
  else()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
    set(tests ${T_NAME})
    if(T_SHARDS)
      set(tests)
      set(rest)
      foreach(case ${T_ALONE})
        string(REGEX REPLACE "^.*\\." "" short "${case}")
        set(test ${T_NAME}_${short})
        add_test(NAME ${test} COMMAND ${T_NAME} --gtest_filter=${case})
        list(APPEND tests ${test})
      endforeach()
      if(T_ALONE)
        string(REPLACE ";" ":" alone "${T_ALONE}")
        set(rest --gtest_filter=-${alone})
      endif()
      math(EXPR last "${T_SHARDS} - 1")
      foreach(shard RANGE ${last})
        set(test ${T_NAME}_shard${shard})
        add_test(NAME ${test} COMMAND ${T_NAME} ${rest})
        set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT GTEST_TOTAL_SHARDS=${T_SHARDS} GTEST_SHARD_INDEX=${shard})
        list(APPEND tests ${test})
      endforeach()
    else()
      add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    endif()
    if(T_GUI)
      set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT QT_QPA_PLATFORM=offscreen)
    endif()
  endif()
endfunction()
