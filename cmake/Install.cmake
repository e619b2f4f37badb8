# Installation: the programs with their manual pages, the static libraries with their public
# headers, a CMake package (find_package(Zentrel)) and a pkg-config file for C users.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZENTREL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Zentrel)

install(TARGETS zentrel_pc_services vpc screenlib terminal
  EXPORT ZentrelTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY screenlib/include/zentrel vpc/include/zentrel terminal/include/zentrel
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
foreach(program scrtest pagorn dovrin)
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES man/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

install(EXPORT ZentrelTargets NAMESPACE Zentrel:: DESTINATION ${ZENTREL_CMAKE_DIR})
configure_package_config_file(cmake/ZentrelConfig.cmake.in
  ${CMAKE_BINARY_DIR}/ZentrelConfig.cmake INSTALL_DESTINATION ${ZENTREL_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/ZentrelConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/ZentrelConfig.cmake ${CMAKE_BINARY_DIR}/ZentrelConfigVersion.cmake
  DESTINATION ${ZENTREL_CMAKE_DIR})

configure_file(cmake/zentrel.pc.in ${CMAKE_BINARY_DIR}/zentrel.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/zentrel.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
