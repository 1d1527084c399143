#!/bin/sh
# The engine/game seam as a build fact.
#   check_seam.sh includes SOURCE_DIR        no file outside src/platform/ includes SDL, GL or SQLite
#   check_seam.sh private SOURCE_DIR CXX     a game file that includes a backend header does not build
set -u
mode=$1
src=$2
case $mode in
includes)
    # The tests of the engine's own parts may reach them; the game, its scenes, content, the
    # app, the benchmarks and the fuzz targets may not.
    dirs="$src/src"
    for d in bench fuzz; do [ -d "$src/$d" ] && dirs="$dirs $src/$d"; done
    found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL[^>"]*|GL/[^>"]*|GLES[^>"]*|sqlite3[^>"]*|EGL/[^>"]*)[>"]' \
        $dirs --include='*.cpp' --include='*.h' --include='*.hpp' --include='*.c' | grep -v "^$src/src/platform/")
    if [ -n "$found" ]; then
        echo "Outside src/platform/, these files include a system library the engine keeps to itself:"
        echo "$found"
        exit 1
    fi
    # Every header that reaches such a library is marked private to the engine.
    missing=""
    for h in $(grep -rlE '#[[:space:]]*include[[:space:]]*[<"](SDL|GL/|GLES|sqlite3|EGL/)' "$src/src/platform" --include='*.h'); do
        grep -q '#include "platform/EngineInternal.h"' "$h" || missing="$missing $h"
    done
    if [ -n "$missing" ]; then
        echo "These engine headers include a system library but are not marked private (platform/EngineInternal.h):$missing"
        exit 1
    fi
    echo "seam: no game, scene, content or app file includes SDL, GL or SQLite"
    ;;
private)
    cxx=$3
    tmp=$(mktemp -d) || exit 1
    trap 'rm -rf "$tmp"' EXIT
    fails=0
    for header in platform/sdl/SceneRenderer.h platform/sdl/GlFunctions.h platform/host/desktop/NetworkInterfaces.h; do
        printf '#include "%s"\nint main() { return 0; }\n' "$header" > "$tmp/game_file.cpp"
        # The game's own flags: the source root on the include path, no ENGINE_INTERNAL.
        if "$cxx" -std=c++20 -fsyntax-only -I"$src/src" $(pkg-config --cflags-only-I sdl2 2>/dev/null) \
            "$tmp/game_file.cpp" > "$tmp/out" 2>&1; then
            echo "a game file including $header built"
            fails=1
        elif ! grep -q "private to the engine" "$tmp/out"; then
            echo "a game file including $header failed for another reason:"
            cat "$tmp/out"
            fails=1
        fi
    done
    # The public headers the game uses still build without it.
    printf '#include "platform/core/Engine.h"\n#include "platform/host/Host.h"\n#include "platform/app/Lifecycle.h"\n#include "platform/backend/WindowBackend.h"\nint main() { return 0; }\n' > "$tmp/game_file.cpp"
    if ! "$cxx" -std=c++20 -fsyntax-only -I"$src/src" $(pkg-config --cflags-only-I glm 2>/dev/null) "$tmp/game_file.cpp" > "$tmp/out" 2>&1; then
        echo "the public headers do not build for the game:"
        cat "$tmp/out"
        fails=1
    fi
    [ $fails = 0 ] && echo "seam: backend headers refuse to build outside the engine"
    exit $fails
    ;;
*)
    echo "usage: check_seam.sh includes|private SOURCE_DIR [CXX]"
    exit 2
    ;;
esac
