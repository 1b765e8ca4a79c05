#!/usr/bin/env bash
# Lighthouse's figures for the web page on its mobile preset (tests/web/lighthouse.mjs): each
# category's score and what did not pass; status 1 unless accessibility and best practices are 100
# and the text is legible.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh >/dev/null
scripts/setup.sh test
npm ci --prefix tests/web --no-audit --no-fund >/dev/null
cd tests/web
node lighthouse.mjs "$PWD/../../build-web/site"
