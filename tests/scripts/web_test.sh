#!/usr/bin/env bash
# The info page in headless Chromium and Firefox ESR (tests/web/page.test.mjs), and its data file
# from stalling addresses and quick drops in both (tests/web/data_file.test.mjs), against the
# site scripts/web.sh builds into build-web/site/ and the native viewer of this build. Skipped (77)
# when the site or the test's npm packages (npm ci in tests/web) are not there yet.
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/../.." && pwd)
site=$source/build-web/site
[ -f "$site/vrk-info.wasm" ] && [ -f "$site/VRK.NFO" ] || { echo "no site in $site"; exit 77; }
[ -d "$source/tests/web/node_modules/puppeteer-core" ] || { echo "no npm packages"; exit 77; }
cd "$source/tests/web"
VRK_SITE=$site VRK_INFO=$build/vrk-info VRK_VIEW_TEXTS=$build/vrk-view-texts \
  node --test --test-reporter=spec page.test.mjs data_file.test.mjs
