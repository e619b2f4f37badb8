# zentrel_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest binary per area, registered with ctest under its own name, with a time limit: a
# test that hangs fails.
function(zentrel_test name)
  if(NOT ZENTREL_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 180)
endfunction()

# zentrel_bench(<name> SOURCES <files...> LIBS <targets...>)
# A Google Benchmark program; `make bench` runs every one found in bench/bin.
function(zentrel_bench name)
  if(NOT ZENTREL_BENCH)
    return()
  endif()
  find_package(benchmark REQUIRED)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark zentrel_bench_support)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench/bin)
endfunction()

# Release builds and CI treat every warning as an error.
option(ZENTREL_WERROR "Treat compiler warnings as errors" OFF)
if(ZENTREL_WERROR)
  add_compile_options(-Werror)
endif()

# In the fuzz build every library of the project, not only the harness, reports its coverage to
# the fuzzer and runs under ASan and UBSan: the fuzzers learn from the library's own branches and
# the sanitizers check its own memory accesses. Any undefined behaviour stops the run.
if(ZENTREL_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# zentrel_fuzz(<name> SOURCES <files...> LIBS <targets...>)
# A libFuzzer target; `make fuzz` runs every one found in fuzz/bin, each with the seeds in
# fuzz/seeds/<name>.
function(zentrel_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  # The harness's own checks are not what the fuzzer should steer by, and tracing their
  # comparisons would cost more than the library's work.
  target_compile_options(${name} PRIVATE -fno-sanitize-coverage=trace-cmp)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz/bin)
endfunction()
