#!/usr/bin/env bash
# The web page's budget figures, as docs/performance.md reports them: the site's size without the
# data file, gzip-compressed, navigation to the first full frame in headless Chromium, and the
# time the page takes to read the screen's text after a key and lay it over the canvas.
# RUNS (default 20) sets the number of navigations.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh >/dev/null
scripts/setup.sh test
npm ci --prefix tests/web --no-audit --no-fund >/dev/null
cd tests/web
node measure.mjs "$PWD/../../build-web/site" "${RUNS:-20}"
