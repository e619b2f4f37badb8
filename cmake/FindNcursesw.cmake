# Finds the wide-character ncurses library and defines the imported target Ncursesw::Ncursesw.
# Installed beside the Zentrel package, so a project using Zentrel finds the library on its own
# system rather than at the place where Zentrel was built.
find_path(Ncursesw_INCLUDE_DIR NAMES term.h PATH_SUFFIXES ncursesw)
find_library(Ncursesw_LIBRARY NAMES ncursesw)
# Where terminfo lives in a library of its own, a static link names it as well.
find_library(Ncursesw_TINFO_LIBRARY NAMES tinfow tinfo)
mark_as_advanced(Ncursesw_INCLUDE_DIR Ncursesw_LIBRARY Ncursesw_TINFO_LIBRARY)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Ncursesw REQUIRED_VARS Ncursesw_LIBRARY Ncursesw_INCLUDE_DIR)

if(Ncursesw_FOUND AND NOT TARGET Ncursesw::Ncursesw)
  add_library(Ncursesw::Ncursesw UNKNOWN IMPORTED)
  set_target_properties(Ncursesw::Ncursesw PROPERTIES
    IMPORTED_LOCATION "${Ncursesw_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${Ncursesw_INCLUDE_DIR}"
    INTERFACE_COMPILE_DEFINITIONS "_DEFAULT_SOURCE;_XOPEN_SOURCE=600")
  if(Ncursesw_TINFO_LIBRARY)
    set_target_properties(Ncursesw::Ncursesw PROPERTIES
      INTERFACE_LINK_LIBRARIES "${Ncursesw_TINFO_LIBRARY}")
  endif()
endif()
