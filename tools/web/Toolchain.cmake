# The web build's toolchain: Emscripten (Debian's package), with the libraries that
# tools/web/build-deps.sh built from Debian's sources, found as on the desktop (pkg-config and
# CMake package files), and nowhere else.
if(DEFINED ENV{EMSCRIPTEN_ROOT})
  set(_emscripten_root "$ENV{EMSCRIPTEN_ROOT}")
else()
  set(_emscripten_root /usr/share/emscripten)
endif()
include("${_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")

if(DEFINED ENV{WEB_DEPS_DIR} AND NOT "$ENV{WEB_DEPS_DIR}" STREQUAL "")
  set(_web_deps "$ENV{WEB_DEPS_DIR}")
else()
  set(_web_deps "${CMAKE_CURRENT_LIST_DIR}/../../build/web-deps")
endif()
get_filename_component(OVERTAKE_WEB_PREFIX "${_web_deps}/prefix" REALPATH)
if(NOT EXISTS "${OVERTAKE_WEB_PREFIX}/.complete")
  message(FATAL_ERROR "No web libraries in ${_web_deps}: run tools/web/build-deps.sh (make web does)")
endif()

list(APPEND CMAKE_FIND_ROOT_PATH "${OVERTAKE_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${OVERTAKE_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${OVERTAKE_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The library's coroutines are its experimental ones, which this compiler accepts under C++20
# with a warning at every coroutine.
set(CMAKE_CXX_FLAGS_INIT "-Wno-deprecated-experimental-coroutine")
