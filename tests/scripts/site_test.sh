#!/usr/bin/env bash
# vrk-nfo site, for the default data file and one made from a picture: the site is the page's files
# and the data file; a broken data file and a directory that is not empty are refused with nothing
# written; --serve serves it on 127.0.0.1, where headless Chromium shows the screen that
# vrk-nfo preview writes, pixel for pixel. Skipped (77) when this build has no web page (no
# emscripten) or the browser tests' npm packages are not installed.
set -euo pipefail
export LC_ALL=C
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/../.." && pwd)
source "$source/tests/scripts/site_session.sh"
page=$build/web/site
[ -f "$page/vrk-info.wasm" ] || { echo "no web page in $page"; exit 77; }
[ -d "$source/tests/web/node_modules/puppeteer-core" ] || { echo "no npm packages"; exit 77; }
nfo=$build/vrk-nfo
status() { "$@" >/dev/null 2>&1 && echo 0 || echo $?; }

# Serves DIR's site from DATA_FILE with --serve, and checks it in Chromium against the preview.
serve_and_look() {
  local data_file=$1 directory=$2
  serve "$work/serve.log" "$nfo" site "$data_file" -o "$directory" --force --serve 0
  "$nfo" preview "$data_file" -o "$work/preview.png"
  node "$source/tests/web/site.mjs" "http://127.0.0.1:$port/" "$work/preview.png" ||
    fail "the page of $(basename "$data_file") is not its preview"
  stop_serving
}

"$nfo" build --font /usr/share/consolefonts/default8x16.psf.gz --logo "$source/docs/pictures/rocket.jpg" \
  --fit=cover -o "$work/rocket.nfo" >/dev/null
for data_file in "$build/VRK.NFO" "$work/rocket.nfo"; do
  site=$work/site-$(basename "$data_file")
  "$nfo" site "$data_file" -o "$site" >/dev/null || fail "site $data_file"
  [ "$(ls "$site" | paste -sd ' ')" = "VRK.NFO index.html vrk-info.js vrk-info.wasm" ] ||
    fail "the site of $data_file is $(ls "$site")"
  for file in index.html vrk-info.js vrk-info.wasm; do
    cmp -s "$page/$file" "$site/$file" || fail "$file is not the page's"
  done
  cmp -s "$data_file" "$site/VRK.NFO" || fail "VRK.NFO is not $data_file"
  serve_and_look "$data_file" "$site"
done

# Refusals: the status, and nothing written.
head -c 5000 "$build/VRK.NFO" >"$work/cut.nfo"
[ "$(status "$nfo" site "$work/cut.nfo" -o "$work/none")" = 1 ] || fail "a cut data file is not refused with 1"
[ ! -e "$work/none" ] || fail "a refused data file left $work/none"
mkdir "$work/full" && echo notes >"$work/full/notes.txt"
[ "$(status "$nfo" site "$build/VRK.NFO" -o "$work/full")" = 73 ] || fail "a full directory is not refused with 73"
[ "$(ls "$work/full")" = notes.txt ] || fail "a refused directory was written: $(ls "$work/full")"
[ "$(status "$nfo" site "$build/VRK.NFO" -o "$work/full/notes.txt")" = 73 ] || fail "a file as DIR is not refused with 73"
[ "$(status "$nfo" site "$build/VRK.NFO" -o "$work/full" --force)" = 0 ] || fail "--force"
[ "$(cat "$work/full/notes.txt")" = notes ] && [ -f "$work/full/vrk-info.wasm" ] || fail "--force lost a file or wrote none"
for arguments in "$build/VRK.NFO" "-o $work/x" "$build/VRK.NFO -o $work/x --serve=65536" \
  "$build/VRK.NFO -o $work/x --serve=http" "$build/VRK.NFO -o $work/x --later"; do
  # shellcheck disable=SC2086
  [ "$(status "$nfo" site $arguments)" = 64 ] || fail "site $arguments is not a usage error"
done
echo "site: both sites are the page with their data file, refusals write nothing, Chromium shows the preview"
