#!/usr/bin/env bash
# Which host runs: without a display or a terminal the viewer names --host=headless; with a
# display the window opens at the chosen scale, and only once the program is in graphics mode, so
# that a start-up failure before it (no VGA) shows its error line and no window at all.
set -uo pipefail
source "$(dirname "$0")/sdl_session.sh" "$1"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$viewer" >"$work/out.txt" 2>"$work/err.txt" </dev/null || status=$?
[ "$status" -eq 64 ] || fail "without a display or terminal: status $status, expected 64"
grep -q -- "--host=headless" "$work/err.txt" || fail "no hint at --host=headless: $(cat "$work/err.txt")"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$viewer" --host=sdl >"$work/out.txt" 2>"$work/err.txt" || status=$?
[ "$status" -eq 64 ] || fail "--host=sdl without a display: status $status, expected 64"
grep -q "no window" "$work/err.txt" || fail "--host=sdl without a display: $(cat "$work/err.txt")"

start_x 1280x1024

# Every window the X server maps, from the start of the run to its end: a property set on the
# root window before and after it marks when xev is listening and when it has seen the run.
xev -root -event substructure -event property >"$work/xev.txt" 2>&1 &
xev_pid=$!
mark() {
  for _ in $(seq 100); do
    xprop -root -f VRK_MARK 8s -set VRK_MARK "$1"
    [ "$(grep -c PropertyNotify "$work/xev.txt")" -ge "$2" ] && return 0
    sleep 0.05
  done
  fail "xev does not report the root window's events"
}
mark before 1
status=0
"$viewer" --machine=ega >"$work/out.txt" 2>"$work/err.txt" || status=$?
mark after "$(($(grep -c PropertyNotify "$work/xev.txt") + 1))"
kill "$xev_pid"
[ "$status" -eq 3 ] || fail "--machine=ega: status $status, expected 3"
grep -qx "ERROR: no VGA card present" "$work/out.txt" "$work/err.txt" ||
  fail "--machine=ega: no error line"
grep -q MapNotify "$work/xev.txt" && fail "--machine=ega mapped a window"

start_viewer --host=sdl --scale=1
window=$(find_window) || fail "no window appeared; stderr: $(cat "$work/err.txt")"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" -eq 640 ] && [ "$HEIGHT" -eq 480 ] || fail "--scale=1 gave ${WIDTH}x$HEIGHT"
kill -TERM "$viewer_pid"
expect_exit 0
exit 0
