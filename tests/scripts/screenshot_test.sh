#!/usr/bin/env bash
# --screenshot from the outside: a written PNG after a clean run, and a failed write reported with
# status 73 and a message, with the run itself still going through.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$build"

./vrk-info --host=headless --screenshot="$work/screen.png"
[ "$(head -c 8 "$work/screen.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  { echo "screen.png is not a PNG"; exit 1; }

status=0
./vrk-info --host=headless --screenshot="$work/missing/screen.png" 2>"$work/stderr" || status=$?
[ "$status" -eq 73 ] || { echo "status $status, expected 73"; exit 1; }
grep -q "cannot write the screenshot '$work/missing/screen.png'" "$work/stderr" ||
  { echo "no message:"; cat "$work/stderr"; exit 1; }
echo "screenshot: 2 passed, 0 failed"
