#!/usr/bin/env bash
# Builds the info page for web browsers into build-web/site/: index.html, vrk-info.js,
# vrk-info.wasm and the default data file (made by the native build). With --serve [PORT] it then
# serves that folder at http://127.0.0.1:PORT/ (default 8080) until stopped.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=false
port=8080
if [ "${1:-}" = --serve ]; then
  serve=true
  port=${2:-8080}
elif [ $# -gt 0 ]; then
  echo "usage: scripts/web.sh [--serve [PORT]]" >&2
  exit 64
fi

scripts/setup.sh build web
# The data file comes from the native tools (vrk-logo, vrk-nfo): only those are built, in a build/
# configured as scripts/build.sh does unless it is there already.
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVRK_WERROR=ON >/dev/null
cmake --build build -j2 --target default_data_file >/dev/null
# emscripten's JavaScript optimizer needs Debian's acorn, which this Node may not see by itself.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DVRK_WERROR=ON >/dev/null 2>&1
cmake --build build-web -j2
cp build/VRK.NFO build-web/site/VRK.NFO
echo "web.sh: the site is in build-web/site/"

if $serve; then
  echo "web.sh: serving it at http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec python3 -m http.server --bind 127.0.0.1 --directory build-web/site "$port"
fi
