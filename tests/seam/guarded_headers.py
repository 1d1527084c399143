#!/usr/bin/env python3
"""The engine/game seam, compiled: a game file built with the very flags the build gives the
game's sources cannot include a header of a library the engine keeps to itself, and still builds
with the engine's public headers.

    guarded_headers.py BUILD_DIR SOURCE_DIR
"""
import json
import os
import shlex
import subprocess
import sys
import tempfile

# Each family the engine keeps to itself, by the headers a game file would reach for first.
LIBRARY_HEADERS = [
    "SDL.h", "SDL2/SDL.h", "SDL2/SDL_mixer.h", "SDL2/SDL_ttf.h", "SDL2/SDL_opengl.h", "SDL_mixer.h",
    "GL/gl.h", "GL/glext.h", "GLES2/gl2.h", "GLES3/gl3.h", "EGL/egl.h", "KHR/khrplatform.h",
    "sqlite3.h", "sqlite3ext.h",
    "nlohmann/json.hpp", "nlohmann/json_fwd.hpp", "nlohmann/detail/macro_scope.hpp",
    "ft2build.h", "fontconfig/fontconfig.h",
    "emscripten.h", "emscripten/html5.h",
]
PRIVATE_ENGINE_HEADERS = ["platform/sdl/SceneRenderer.h", "platform/sdl/GlFunctions.h"]
PUBLIC_HEADERS = ["platform/core/Engine.h", "platform/host/Host.h", "platform/ui/UI.h", "run/GameController.h"]
GAME_FILE = os.path.join("src", "run", "GameController.cpp")


def game_command(build_dir, source_dir):
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        entries = json.load(f)
    wanted = os.path.realpath(os.path.join(source_dir, GAME_FILE))
    for e in entries:
        if os.path.realpath(os.path.join(e["directory"], e["file"])) == wanted:
            args = e["arguments"] if "arguments" in e else shlex.split(e["command"])
            return e["directory"], args, e["file"]
    sys.exit(f"no compile command for {GAME_FILE} in {build_dir}/compile_commands.json")


def probe_args(args, source):
    out, skip = [], False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-c", "-MD", "-MMD") or a == source or os.path.basename(a) == os.path.basename(source):
            continue
        out.append(a)
    return out + ["-fsyntax-only"]


def compile_probe(directory, args, tmp, includes):
    path = os.path.join(tmp, "game_file.cpp")
    with open(path, "w") as f:
        f.writelines(f'#include "{h}"\n' if h.startswith(("platform/", "run/")) else f"#include <{h}>\n" for h in includes)
        f.write("int main() { return 0; }\n")
    r = subprocess.run(args + [path], cwd=directory, capture_output=True, text=True)
    return r.returncode, r.stdout + r.stderr


def main():
    build_dir, source_dir = sys.argv[1], sys.argv[2]
    directory, args, source = game_command(build_dir, source_dir)
    args = probe_args(args, source)
    faults = []
    with tempfile.TemporaryDirectory() as tmp:
        for header in LIBRARY_HEADERS:
            code, text = compile_probe(directory, args, tmp, [header])
            if code == 0:
                faults.append(f"a game file including <{header}> built")
            elif "engine's own business" not in text and "No such file" not in text:
                faults.append(f"a game file including <{header}> failed for another reason:\n{text}")
        for header in PRIVATE_ENGINE_HEADERS:
            code, text = compile_probe(directory, args, tmp, [header])
            if code == 0 or "private to the engine" not in text:
                faults.append(f"a game file including {header} was not refused as the engine's private header:\n{text}")
        code, text = compile_probe(directory, args, tmp, PUBLIC_HEADERS)
        if code != 0:
            faults.append(f"the public headers do not build for the game:\n{text}")
    if faults:
        print("\n".join(faults))
        return 1
    print(f"seam: {len(LIBRARY_HEADERS)} library headers and {len(PRIVATE_ENGINE_HEADERS)} private engine headers "
          "refuse to build in a game file; the public headers build")
    return 0


if __name__ == "__main__":
    sys.exit(main())
