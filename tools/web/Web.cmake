# The web build (configure preset "web", toolchain tools/web/Toolchain.cmake): the game as a
# page in OVERTAKE_WEB_DIR — game.js, game.wasm, game.data (the packed read-only assets), the
# page, its manifest, icons and service worker. Included by CMakeLists.txt in place of the
# desktop program.
set(OVERTAKE_WEB_DIR "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page is put together")

# The page's program: the desktop's command line and product, the web's own main loop.
list(FILTER APP_SOURCES EXCLUDE REGEX "/src/app/(main|App|PrefsCommand|RenderBench)\\.cpp$")
file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS src/app/web/*.cpp)
add_executable(overtake ${APP_SOURCES} ${WEB_APP_SOURCES})
target_include_directories(overtake PRIVATE src)
target_link_libraries(overtake PRIVATE overtake_game)
set_target_properties(overtake PROPERTIES OUTPUT_NAME game SUFFIX ".js"
                                          RUNTIME_OUTPUT_DIRECTORY "${OVERTAKE_WEB_DIR}")

# The UI font travels with the page, where the host looks for it.
find_file(OVERTAKE_FONT_REGULAR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(OVERTAKE_FONT_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT OVERTAKE_FONT_REGULAR OR NOT OVERTAKE_FONT_BOLD)
  message(FATAL_ERROR "DejaVu Sans is missing (Debian package fonts-dejavu-core; make deps installs it)")
endif()

target_link_options(overtake PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  # SDL's audio resumes the browser's audio context through helpers this Emscripten does not
  # include by itself (a file, since their names start with "$").
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/tools/web/library-functions.json"
  "SHELL:-sEXPORTED_RUNTIME_METHODS=[\"addRunDependency\",\"removeRunDependency\"]"
  "SHELL:--preload-file ${OVERTAKE_FONT_REGULAR}@/assets/DejaVuSans.ttf"
  "SHELL:--preload-file ${OVERTAKE_FONT_BOLD}@/assets/DejaVuSans-Bold.ttf")

add_custom_target(web_page ALL
  COMMAND "${CMAKE_SOURCE_DIR}/tools/web/assemble-page.sh" "${CMAKE_SOURCE_DIR}" "${OVERTAKE_WEB_DIR}"
          "${CMAKE_BINARY_DIR}/tools"
  DEPENDS overtake
  COMMENT "Putting the page together in ${OVERTAKE_WEB_DIR}"
  VERBATIM)
