# Installation: the programs with their manual pages, the shared and static libraries with their
# public headers and library manual, a CMake package (find_package(Zentrel)) and pkg-config
# files for C users. Nothing installed names the place it was built or installed at.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ZENTREL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Zentrel)

# The same imported names (Zentrel::screenlib, Zentrel::vpc, Zentrel::terminal) for either kind;
# the package's configuration picks one.
install(TARGETS zentrel_pc_services vpc_shared screenlib_shared terminal_shared
  EXPORT ZentrelSharedTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS zentrel_pc_services vpc screenlib terminal
  EXPORT ZentrelStaticTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY screenlib/include/zentrel vpc/include/zentrel terminal/include/zentrel
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS scrtest pagorn dovrin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
file(GLOB program_pages ${PROJECT_SOURCE_DIR}/man/*.1)
file(GLOB library_pages ${PROJECT_SOURCE_DIR}/man/*.3)
install(FILES ${program_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${library_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man3)
install(FILES man/zentrel-web.7 DESTINATION ${CMAKE_INSTALL_MANDIR}/man7)

install(EXPORT ZentrelSharedTargets NAMESPACE Zentrel:: DESTINATION ${ZENTREL_CMAKE_DIR})
install(EXPORT ZentrelStaticTargets NAMESPACE Zentrel:: DESTINATION ${ZENTREL_CMAKE_DIR})
configure_package_config_file(cmake/ZentrelConfig.cmake.in
  ${PROJECT_BINARY_DIR}/ZentrelConfig.cmake INSTALL_DESTINATION ${ZENTREL_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/ZentrelConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/ZentrelConfig.cmake ${PROJECT_BINARY_DIR}/ZentrelConfigVersion.cmake
  ${PROJECT_SOURCE_DIR}/cmake/FindNcursesw.cmake DESTINATION ${ZENTREL_CMAKE_DIR})

# pkg-config: zentrel-screen (the library on its headless PC) and zentrel (with the terminal),
# each also as -static. The way back from the pkg-config folder to the prefix, e.g. ../.. for
# lib/pkgconfig.
file(RELATIVE_PATH ZENTREL_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" ZENTREL_PC_TO_PREFIX "${ZENTREL_PC_TO_PREFIX}")
foreach(module zentrel-screen zentrel zentrel-screen-static zentrel-static)
  configure_file(cmake/${module}.pc.in ${PROJECT_BINARY_DIR}/${module}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${module}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
