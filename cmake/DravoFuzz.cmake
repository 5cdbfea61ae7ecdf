# dravo_add_fuzz_target(NAME name SOURCES ... LIBS ...)
# A fuzz target defines LLVMFuzzerTestOneInput. Every build gets a replay
# program <name>_replay that feeds each file of fuzz/corpus/<name>/ to it once
# (registered with CTest as <name>_corpus); with clang and DRAVO_FUZZ=ON the
# libFuzzer program <name> is built as well, for mutation runs by hand.
option(DRAVO_FUZZ "Build the libFuzzer programs (clang only)" OFF)
if(DRAVO_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Coverage instrumentation for the libraries under fuzz, so mutations are guided by their branches.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

function(dravo_add_fuzz_target)
  if(NOT DRAVO_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
  set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${F_NAME})
  add_executable(${F_NAME}_replay ${F_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/FuzzReplayMain.cpp)
  target_link_libraries(${F_NAME}_replay PRIVATE ${F_LIBS})
  add_test(NAME ${F_NAME}_corpus COMMAND ${F_NAME}_replay ${corpus})
  if(DRAVO_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(${F_NAME} ${F_SOURCES})
    target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  endif()
endfunction()
