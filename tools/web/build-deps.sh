#!/usr/bin/env bash
# Builds the libraries the web build links and Emscripten does not bring (SDL2, FreeType,
# SDL2_ttf, SDL2_mixer, SQLite) for WebAssembly, from Debian's source packages of the very
# versions the desktop build uses. glm and nlohmann-json are header-only: the installed headers
# and CMake package files are copied beside them.
#
# Sources come through `apt-get source` with a sources list and state folder of our own inside
# the cache, so the machine's apt configuration is never touched. Everything is cached: a second
# run with the same versions needs no network and compiles nothing.
#
#   WEB_DEPS_DIR   the cache (default build/web-deps); several checkouts may share one
#   JOBS           parallel compile jobs (default 6)
#
# The libraries end up in $WEB_DEPS_DIR/prefix.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
deps=${WEB_DEPS_DIR:-$root/build/web-deps}
jobs=${JOBS:-6}
mkdir -p "$deps"
deps=$(cd "$deps" && pwd)

# Desktop packages whose sources are built, each after those it needs.
libs=(libsdl2-dev libfreetype-dev libsdl2-ttf-dev libsdl2-mixer-dev libsqlite3-dev)

say() { echo "web-deps: $*" >&2; }

declare -A version
for p in "${libs[@]}"; do
    line=$(dpkg-query -W -f='${source:Package} ${source:Version}' "$p" 2>/dev/null) ||
        { say "$p is not installed (run make deps)"; exit 1; }
    read -r src ver <<<"$line"
    version[$src]=$ver
done

# Raise this whenever a build step below changes what ends up in the prefix.
recipe=2
# The cache key: the versions, the recipe and the compiler. A change of any builds a fresh prefix.
key=$( { for s in "${!version[@]}"; do echo "$s=${version[$s]}"; done | sort
         echo "recipe $recipe"; em++ --version | head -1; } | sha256sum | cut -c1-16)
prefix="$deps/prefix-$key"
publish() { ln -sfn "prefix-$key" "$deps/prefix.tmp" && mv -T "$deps/prefix.tmp" "$deps/prefix"; }
if [ -f "$prefix/.complete" ]; then publish; exit 0; fi

# One builder at a time per cache; the others wait, then find the prefix done.
exec 8>"$deps/.lock"
say "waiting for the cache lock ($deps)"
flock 8
if [ -f "$prefix/.complete" ]; then publish; exit 0; fi

# Emscripten builds its own system libraries into its cache on first use; a user who cannot
# write the system's cache gets one beside these libraries.
[ -w /usr/share/emscripten/cache ] || export EM_CACHE="$deps/emcache"
# Emscripten's optimiser needs Debian's acorn module, which another node on the path may not find.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# ---- sources ---------------------------------------------------------------------------------
apt_dir="$deps/apt"
srcs="$deps/sources"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$srcs"
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat >"$apt_dir/sources.list" <<LIST
deb-src [signed-by=$keyring] http://deb.debian.org/debian $codename main
deb-src [signed-by=$keyring] http://deb.debian.org/debian $codename-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security $codename-security main
LIST
apt_opts=(-o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
          -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
          -o Dir::Etc::Preferences=/dev/null -o Dir::Etc::PreferencesParts=/dev/null)
# apt's download sandbox user cannot write into a folder of root's making; nothing is installed.
if [ "$(id -u)" = 0 ]; then apt_opts+=(-o APT::Sandbox::User=root); fi

updated=0
fetch() {  # source package, version -> unpacked tree in $srcs/<package>-<version>
    local pkg=$1 ver=$2 dir="$srcs/$1-$2" dsc="$srcs/${1}_${2#*:}.dsc"
    [ -f "$dir/.unpacked" ] && return 0
    if [ ! -f "$dsc" ]; then
        if [ "$updated" = 0 ]; then
            say "reading Debian's source lists"
            apt-get "${apt_opts[@]}" -qq update
            updated=1
        fi
        say "fetching $pkg $ver"
        (cd "$srcs" && apt-get "${apt_opts[@]}" -qq --download-only source "$pkg=$ver")
    fi
    rm -rf "$dir"
    dpkg-source --no-check -x "$dsc" "$dir" >/dev/null
    touch "$dir/.unpacked"
}
for s in "${!version[@]}"; do fetch "$s" "${version[$s]}"; done
tree() { echo "$srcs/$1-${version[$1]}"; }

# ---- build -----------------------------------------------------------------------------------
work="$deps/work"
rm -rf "$prefix" "$work"
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" "$work"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
fail() { tail -30 "$1"; say "failed; the whole log is $1"; exit 1; }
cm() {  # name, source dir, cmake options...
    local name=$1 dir=$2 log="$work/$1.log"; shift 2
    say "building $name"
    emcmake cmake -S "$dir" -B "$work/$name" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$log" 2>&1 || fail "$log"
    cmake --build "$work/$name" -j "$jobs" >>"$log" 2>&1 || fail "$log"
    cmake --install "$work/$name" >>"$log" 2>&1 || fail "$log"
}

cm sdl2 "$(tree libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cm freetype "$(tree freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cm sdl2-ttf "$(tree libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
# The game's clips are made in code: the mixer needs no decoder but plain WAVE.
cm sdl2-mixer "$(tree libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON

pc() {  # name, version, requires, libs
    cat >"$prefix/lib/pkgconfig/$1.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $1
Description: $1 for the web
Version: $2
Requires: $3
Libs: -L\${libdir} $4
Cflags: -I\${includedir} -I\${includedir}/SDL2
PC
}
# Their CMake builds install no pkg-config files when static; the game finds every library
# through pkg-config, as on the desktop.
pc SDL2_ttf "${version[libsdl2-ttf]%%+*}" "sdl2 freetype2" -lSDL2_ttf
pc SDL2_mixer "${version[libsdl2-mixer]%%+*}" sdl2 -lSDL2_mixer

# Debian's sqlite3 source is the full tree: its one-file amalgamation is generated natively
# (with tclsh), then compiled for the web.
say "building sqlite"
sq="$work/sqlite"
mkdir -p "$sq"
(cd "$sq" && "$(tree sqlite3)/configure" --disable-tcl && make -j "$jobs" sqlite3.c) >"$sq.log" 2>&1 || fail "$sq.log"
# One thread, no extensions. No WAL: it needs shared memory that the browser's file system
# only imitates; a rollback journal leaves the whole database in its one file after every
# commit, and that file is what the page copies into the browser's storage.
sqlite_flags=(-O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 -DSQLITE_OMIT_WAL
              -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_DEPRECATED -DSQLITE_OMIT_SHARED_CACHE)
emcc "${sqlite_flags[@]}" -c "$sq/sqlite3.c" -o "$sq/sqlite3.o" >>"$sq.log" 2>&1 || fail "$sq.log"
emar rcs "$prefix/lib/libsqlite3.a" "$sq/sqlite3.o"
cp "$sq/sqlite3.h" "$sq/sqlite3ext.h" "$prefix/include/"
pc sqlite3 "${version[sqlite3]%%-*}" "" -lsqlite3

say "copying glm, nlohmann-json and the GL prototypes"
cp -r /usr/include/glm /usr/include/nlohmann "$prefix/include/"
# The renderer loads its GL entry points by name and takes their types from the desktop's
# glcorearb.h (libgl-dev); Emscripten has only the ES headers.
mkdir -p "$prefix/include/GL"
cp /usr/include/GL/glcorearb.h "$prefix/include/GL/"
mkdir -p "$prefix/share/cmake"
cp -r /usr/share/cmake/glm /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

for s in "${!version[@]}"; do echo "$s ${version[$s]}"; done | sort >"$prefix/VERSIONS"
touch "$prefix/.complete"
publish
# The downloaded sources stay for the next build; their unpacked trees are made again from them.
rm -rf "$work"
for s in "${!version[@]}"; do rm -rf "$(tree "$s")"; done
say "done: $deps/prefix"
