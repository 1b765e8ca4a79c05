#!/usr/bin/env bash
# The info page with the Orca screen reader in Chromium and Firefox ESR (tests/web/orca.test.mjs),
# on a virtual X display with a D-Bus session of its own, against a site that vrk-nfo of this
# build makes from this build's page and default data file. Skipped (77) when this build has no
# web page, or the test's npm packages or a tool it runs is not there.
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/../.." && pwd)
[ -f "$build/web/site/vrk-info.wasm" ] || { echo "this build has no web page"; exit 77; }
[ -d "$source/tests/web/node_modules/puppeteer-core" ] || { echo "no npm packages"; exit 77; }
for tool in orca speech-dispatcher Xvfb dbus-run-session xdotool script chromium firefox-esr; do
  command -v "$tool" >/dev/null || { echo "no $tool"; exit 77; }
done

work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# Its own home and runtime folder: Orca's settings, the browsers' and speech-dispatcher's files.
export HOME=$work/home XDG_RUNTIME_DIR=$work/run
mkdir -m 700 -p "$HOME" "$XDG_RUNTIME_DIR"
site=$work/site
"$build/vrk-nfo" site "$build/VRK.NFO" -o "$site" >/dev/null

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(cat "$work/display")

cd "$source/tests/web"
VRK_SITE=$site VRK_VIEW_TEXTS=$build/vrk-view-texts VRK_WORK=$work \
  dbus-run-session -- node --test --test-reporter=spec orca.test.mjs
