# meshspin's window kit FEN::FEN: the platform's libFEN.so where there is one,
# else our stand-in from standins/fen (FEN_STANDIN is then true).
#
# -DFEN_LIBRARY=/path/to/libFEN.so names the platform's kit; without it the
# target's system library folders are searched. A cross build without a root
# for the target's files searches only the target's multiarch folders, since
# the others hold the host's libraries.
#
# Our fen.h declares the platform's five calls as well as the stand-in's, and
# the kit brings EGL with it: meshspin reaches EGL only through the kit.
find_package(PkgConfig REQUIRED)
pkg_check_modules(FEN_EGL REQUIRED IMPORTED_TARGET GLOBAL egl)
add_library(fen_declarations INTERFACE)
target_include_directories(fen_declarations INTERFACE ${PROJECT_SOURCE_DIR}/standins/fen)
target_link_libraries(fen_declarations INTERFACE PkgConfig::FEN_EGL)

set(fen_dirs)
foreach(dir /usr/local/lib /usr/lib /lib)
  if(CMAKE_LIBRARY_ARCHITECTURE)
    list(APPEND fen_dirs ${dir}/${CMAKE_LIBRARY_ARCHITECTURE})
  endif()
  if(NOT CMAKE_CROSSCOMPILING OR CMAKE_SYSROOT OR CMAKE_FIND_ROOT_PATH)
    list(APPEND fen_dirs ${dir})
  endif()
endforeach()
# FEN_LIBRARY_SEARCHED holds FEN_LIBRARY as long as that is what the search
# found by itself. A library so found that has gone since is searched for
# again; one that the user named stays an error until they name another or
# clear FEN_LIBRARY.
if(NOT "${FEN_LIBRARY}" STREQUAL "${FEN_LIBRARY_SEARCHED}")
  unset(FEN_LIBRARY_SEARCHED CACHE)
elseif(FEN_LIBRARY AND NOT EXISTS "${FEN_LIBRARY}")
  unset(FEN_LIBRARY CACHE)
endif()
if(FEN_LIBRARY)
  set(fen_search OFF)
else()
  set(fen_search ON)
endif()
find_library(FEN_LIBRARY FEN PATHS ${fen_dirs} NO_DEFAULT_PATH)
if(fen_search AND FEN_LIBRARY)
  set(FEN_LIBRARY_SEARCHED ${FEN_LIBRARY} CACHE INTERNAL "FEN_LIBRARY as the search found it")
elseif(fen_search)
  unset(FEN_LIBRARY_SEARCHED CACHE)
endif()

if(FEN_LIBRARY)
  get_filename_component(fen_file ${FEN_LIBRARY} REALPATH)
  if(NOT EXISTS ${fen_file} OR IS_DIRECTORY ${fen_file})
    # The paths stand on lines of their own, which CMake does not wrap.
    message(FATAL_ERROR "FEN_LIBRARY is not a library file:\n"
      "  ${FEN_LIBRARY}\n"
      "Name the kit with -DFEN_LIBRARY=/path/to/libFEN.so, or clear FEN_LIBRARY to "
      "search the system library folders again and build the stand-in if there is none:\n"
      "  scripts/build ${CMAKE_BINARY_DIR} -UFEN_LIBRARY\n"
      "or\n"
      "  cmake -UFEN_LIBRARY ${CMAKE_BINARY_DIR}")
  endif()
  # This build's own stand-in is not built then, and goes with a clean.
  get_filename_component(fen_own ${CMAKE_BINARY_DIR}/standins/fen REALPATH)
  string(FIND ${fen_file} ${fen_own}/ at)
  if(at EQUAL 0)
    message(FATAL_ERROR "FEN_LIBRARY=${FEN_LIBRARY} is this build's own stand-in: "
      "copy it elsewhere, or leave FEN_LIBRARY unset to build the stand-in")
  endif()
  set(FEN_STANDIN OFF)
  add_library(FEN::FEN SHARED IMPORTED GLOBAL)
  set_target_properties(FEN::FEN PROPERTIES IMPORTED_LOCATION ${FEN_LIBRARY})
  target_link_libraries(FEN::FEN INTERFACE fen_declarations)
  message(STATUS "meshspin uses the window kit ${FEN_LIBRARY}")
else()
  set(FEN_STANDIN ON)
  message(STATUS "meshspin uses the window kit stand-in built from standins/fen: "
    "no libFEN.so on the target's library path (-DFEN_LIBRARY=/path/to/libFEN.so names one)")
endif()
