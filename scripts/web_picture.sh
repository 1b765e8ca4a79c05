#!/usr/bin/env bash
# Makes docs/web.png, the README's picture of the page in a browser (headless Chromium).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh >/dev/null
scripts/setup.sh test
npm ci --prefix tests/web --no-audit --no-fund >/dev/null
mkdir -p docs
node tests/web/picture.mjs "$PWD/build-web/site" "$PWD/docs/web.png"
echo "wrote docs/web.png"
