#!/usr/bin/env bash
# Puts the page together around the linked game (game.js, game.wasm, game.data already in
# OUTDIR): the page's own files, the icons drawn by the game's icon code, and the service
# worker with this build's version and the list of every file it keeps for offline play.
#
#   assemble-page.sh SOURCE_DIR OUTDIR TOOLS_DIR
set -euo pipefail
src=$1 out=$2 tools=$3
page="$src/tools/web/page"
mkdir -p "$out" "$tools"

cp "$page/index.html" "$page/page.js" "$page/page.css" "$page/manifest.webmanifest" "$out/"

# The icon tool runs here, so it is built for this machine, not for the browser.
icon_tool="$tools/write-icons"
icon_sources=("$src/tools/web/WriteIcons.cpp" "$src/src/app/AppIcon.cpp" "$src/src/app/AppIcon.h")
stale=0
[ -x "$icon_tool" ] || stale=1
for f in "${icon_sources[@]}"; do [ "$f" -nt "$icon_tool" ] && stale=1; done
if [ "$stale" = 1 ]; then
    "${HOST_CXX:-c++}" -std=c++20 -O1 -I"$src/src" "$src/tools/web/WriteIcons.cpp" "$src/src/app/AppIcon.cpp" \
        -lz -o "$icon_tool"
fi
"$icon_tool" "$out"

# Every file of the build, and a version that changes whenever any of them does.
cd "$out"
files=$(find . -type f ! -name sw.js ! -name '.*' | sed 's|^\./||' | LC_ALL=C sort)
version=$(for f in $files; do sha256sum "$f"; done | sha256sum | cut -c1-16)
list="['./'"
for f in $files; do list="$list, '$f'"; done
list="$list]"
sed -e "s|@VERSION@|$version|" -e "s|@FILES@|$list|" "$page/sw.js" >sw.js.new
mv sw.js.new sw.js
echo "web page: $out (build $version)"
