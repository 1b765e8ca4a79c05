#!/usr/bin/env bash
# Leaving: closing the window and SIGTERM press Esc for the user, so the program fades and ends
# with 0; a window that is not mapped gets no frames; a second signal ends the viewer at once.
set -uo pipefail
source "$(dirname "$0")/sdl_session.sh" "$1"
start_x 1280x1024

start_viewer
window=$(find_window) || fail "no window appeared; stderr: $(cat "$work/err.txt")"
wait_for_log frame 1
close_window "$window"
expect_exit 0
faded=$(frames_after leave)
[ "$faded" -ge 10 ] || fail "only $faded frames after the close: no fade was shown"

start_viewer
window=$(find_window) || fail "no window appeared; stderr: $(cat "$work/err.txt")"
wait_for_log frame 1
xdotool windowunmap --sync "$window"
kill -TERM "$viewer_pid"
expect_exit 0
[ "$(frames_after leave)" -eq 0 ] || fail "frames were drawn into an unmapped window"

start_viewer
find_window >/dev/null || fail "no window appeared; stderr: $(cat "$work/err.txt")"
wait_for_log frame 1
kill -INT "$viewer_pid"
wait_for_log leave 1  # a second signal sent before the first is taken would merge with it
kill -INT "$viewer_pid"
expect_exit 130
[ ! -s "$work/err.txt" ] || fail "the viewer complained on its way out: $(cat "$work/err.txt")"
exit 0
