# Installation: the programs with their manual pages, the static libraries with their public
# headers and library manual, a CMake package (find_package(Zentrel)) and a pkg-config file for
# C users. Nothing installed names the place it was built or installed at.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZENTREL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Zentrel)

install(TARGETS zentrel_pc_services vpc screenlib terminal
  EXPORT ZentrelTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY screenlib/include/zentrel vpc/include/zentrel terminal/include/zentrel
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS scrtest pagorn dovrin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
file(GLOB program_pages ${PROJECT_SOURCE_DIR}/man/*.1)
file(GLOB library_pages ${PROJECT_SOURCE_DIR}/man/*.3)
install(FILES ${program_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${library_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man3)

install(EXPORT ZentrelTargets NAMESPACE Zentrel:: DESTINATION ${ZENTREL_CMAKE_DIR})
configure_package_config_file(cmake/ZentrelConfig.cmake.in
  ${PROJECT_BINARY_DIR}/ZentrelConfig.cmake INSTALL_DESTINATION ${ZENTREL_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ZentrelConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ZentrelConfig.cmake ${PROJECT_BINARY_DIR}/ZentrelConfigVersion.cmake
  ${PROJECT_SOURCE_DIR}/cmake/FindNcursesw.cmake DESTINATION ${ZENTREL_CMAKE_DIR})

# The way back from the pkg-config folder to the prefix, e.g. ../.. for lib/pkgconfig.
file(RELATIVE_PATH ZENTREL_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" ZENTREL_PC_TO_PREFIX "${ZENTREL_PC_TO_PREFIX}")
configure_file(cmake/zentrel.pc.in ${PROJECT_BINARY_DIR}/zentrel.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zentrel.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
