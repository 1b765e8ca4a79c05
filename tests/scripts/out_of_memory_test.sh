#!/usr/bin/env bash
# No memory left on the host: under the least address space in which the viewer starts at all
# (its --version), the emulated PC's memory cannot be had, and the viewer ends with one line and
# status 70. Skipped (77) where no such limit is found (a sanitizer build reserves terabytes).
set -euo pipefail
build=$(cd "$1" && pwd)
viewer="$build/vrk-info"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Runs the viewer under a limit of $1 KiB of address space: its status.
under() {
  local limit=$1
  shift
  (ulimit -v "$limit" && exec "$viewer" "$@" >/dev/null 2>"$work/err") && echo 0 || echo $?
}

low=1024 high=1048576
[ "$(under "$high" --version)" = 0 ] || { echo "--version needs more than $high KiB"; exit 77; }
while ((high - low > 256)); do
  middle=$(((low + high) / 2))
  if [ "$(under "$middle" --version)" = 0 ]; then high=$middle; else low=$middle; fi
done
# A little more, so that address space layout does not decide: far less than the PC's memory.
limit=$((high + 4096))
status=$(under "$limit" --host=headless --dir="$build")
[ "$status" = 70 ] || { echo "FAIL: status $status under $limit KiB: $(cat "$work/err")"; exit 1; }
[ "$(cat "$work/err")" = "vrk-info: out of memory" ] || { echo "FAIL: said $(cat "$work/err")"; exit 1; }
echo "out of memory: one line and 70 under $limit KiB"
