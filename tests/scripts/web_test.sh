#!/usr/bin/env bash
# The info page in headless Chromium and Firefox ESR (tests/web/page.test.mjs), and its data file
# from stalling addresses and quick drops in both (tests/web/data_file.test.mjs), against a site
# that vrk-nfo of this build makes from this build's page and default data file, and the native
# viewer of this build. Skipped (77) when this build has no web page (no emscripten) or the test's
# npm packages (npm ci in tests/web) are not there.
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/../.." && pwd)
[ -f "$build/web/site/vrk-info.wasm" ] || { echo "this build has no web page"; exit 77; }
[ -d "$source/tests/web/node_modules/puppeteer-core" ] || { echo "no npm packages"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/vrk-nfo" site "$build/VRK.NFO" -o "$work/site" >/dev/null
cd "$source/tests/web"
VRK_SITE=$work/site VRK_INFO=$build/vrk-info VRK_VIEW_TEXTS=$build/vrk-view-texts \
  node --test --test-reporter=spec page.test.mjs data_file.test.mjs
