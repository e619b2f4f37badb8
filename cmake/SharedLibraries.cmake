# The shared libraries beside the static ones, for installing: each is built from its static
# twin's sources under the same file name, with the soname libzentrel-<name>.so.1, and exports
# only the public API (exports.map). The programs, tests and benchmarks of the tree link the
# static libraries, which also reach the internals.
function(zentrel_shared_twin static)
  set(shared ${static}_shared)
  get_target_property(sources ${static} SOURCES)
  get_target_property(source_dir ${static} SOURCE_DIR)
  list(TRANSFORM sources PREPEND "${source_dir}/" REGEX "^[^/]")
  add_library(${shared} SHARED ${sources})
  get_target_property(output_name ${static} OUTPUT_NAME)
  get_target_property(includes ${static} INTERFACE_INCLUDE_DIRECTORIES)
  get_target_property(features ${static} INTERFACE_COMPILE_FEATURES)
  target_include_directories(${shared} PUBLIC ${includes})
  target_compile_features(${shared} INTERFACE ${features})
  get_target_property(options ${static} COMPILE_OPTIONS)
  if(options)
    target_compile_options(${shared} PRIVATE ${options})
  endif()
  set(exports ${PROJECT_SOURCE_DIR}/cmake/exports.map)
  target_link_options(${shared} PRIVATE -Wl,--version-script=${exports})
  # Every library names what it needs; the sanitizers' runtimes come with the program.
  if(NOT ZENTREL_SANITIZE AND NOT ZENTREL_FUZZ)
    target_link_options(${shared} PRIVATE -Wl,--no-undefined)
  endif()
  set_target_properties(${shared} PROPERTIES
    OUTPUT_NAME ${output_name}
    EXPORT_NAME ${static}
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    # Installed anywhere, a library finds the others beside it.
    INSTALL_RPATH "\$ORIGIN"
    LINK_DEPENDS ${exports})
endfunction()

# The links of the static libraries, among the shared ones.
zentrel_shared_twin(vpc)
target_link_libraries(vpc_shared PUBLIC zentrel_pc_services)
zentrel_shared_twin(screenlib)
# Programs may call the headless PC's own C routines (zentrel/vpc/headless.h) too.
target_link_libraries(screenlib_shared PUBLIC zentrel_pc_services $<LINK_ONLY:vpc_shared>)
find_package(Ncursesw REQUIRED)  # its target is seen in terminal/ alone
zentrel_shared_twin(terminal)
target_link_libraries(terminal_shared PUBLIC screenlib_shared vpc_shared PRIVATE Ncursesw::Ncursesw)
