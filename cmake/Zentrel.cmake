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

# zentrel_optimised_library(<target>)
# How a library of the project is compiled wherever it is built. Its bulk loops take their counts
# at run time; at -O2, GCC's default cost model widens only loops whose count it knows, so the
# library's own sources take the model -O3 uses. A parent project that sets no build type (and
# no -O flag of its own) would compile the library unoptimised: it gets -O2, and is told so.
function(zentrel_optimised_library target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fvect-cost-model=dynamic>)
  endif()
  get_property(multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
  if(NOT ZENTREL_TOP_LEVEL AND NOT CMAKE_BUILD_TYPE AND NOT multi_config
     AND NOT CMAKE_CXX_FLAGS MATCHES "(^| )-O")
    target_compile_options(${target} PRIVATE -O2)
    if(NOT ZENTREL_OPTIMISATION_TOLD)
      message(STATUS "Zentrel: no build type is set; its libraries are built with -O2")
      set(ZENTREL_OPTIMISATION_TOLD ON CACHE INTERNAL "")
    endif()
  endif()
endfunction()
