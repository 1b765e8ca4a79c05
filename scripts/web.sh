#!/usr/bin/env bash
# Builds the info page for web browsers and makes the site of the default data file in
# build-web/site/ (index.html, vrk-info.js, vrk-info.wasm, VRK.NFO) with vrk-nfo site, as a user
# does with their own. With --serve [PORT] it then serves that folder at http://127.0.0.1:PORT/
# (default 8080) until stopped.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=()
if [ "${1:-}" = --serve ]; then
  serve=(--serve "${2:-8080}")
elif [ $# -gt 0 ]; then
  echo "usage: scripts/web.sh [--serve [PORT]]" >&2
  exit 64
fi

scripts/setup.sh build web
# The page is built with emscripten inside the native build (its web_page target), which also
# makes vrk-nfo and the default data file; a build/ configured as scripts/build.sh does unless it
# is there already, configured again so that it finds emscripten when that came later.
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVRK_WERROR=ON >/dev/null
cmake -S . -B build >/dev/null
cmake --build build -j2 --target web_page vrk-nfo default_data_file
exec build/vrk-nfo site build/VRK.NFO -o build-web/site --force "${serve[@]}"
