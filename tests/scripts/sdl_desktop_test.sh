#!/usr/bin/env bash
# The window on a desktop with a window manager: --fullscreen fills the screen with the picture at
# a whole scale on the border colour; F11 and Alt+Enter switch fullscreen off and on without
# reaching the program; a resized window keeps the picture whole and centred; a minimised window
# is not drawn, not even during the fade.
set -uo pipefail
source "$(dirname "$0")/sdl_session.sh" "$1"

"$viewer" --host=headless --screenshot="$work/headless.png" || fail "the headless run failed"
start_x 1920x1080
start_window_manager

start_viewer --fullscreen
window=$(find_window) || fail "no window appeared; stderr: $(cat "$work/err.txt")"
wait_for_size "$window" 1920 1080
expect_picture "$window" 1280x960+320+60 "$work/headless.png"
# The program sets colour 255, the screen's background, as the border.
border=$(pixel "$work/window.png" 5,5)
background=$(pixel "$work/headless.png" 0,0)
[ "$border" = "$background" ] || fail "the border is $border, expected $background"

xdotool windowfocus --sync "$window"
xdotool key F11
wait_for_size "$window" 1280 960
xdotool windowsize --sync "$window" 900 700
expect_picture "$window" 640x480+130+110 "$work/headless.png"
xdotool key alt+Return
wait_for_size "$window" 1920 1080
[ "$(grep -c " key$" "$work/frames.log")" -eq 1 ] ||
  fail "F11 or Enter reached the program (only Alt should): $(cat "$work/frames.log")"

xdotool windowminimize --sync "$window"
kill -TERM "$viewer_pid"
expect_exit 0
[ "$(frames_after leave)" -eq 0 ] || fail "frames were drawn into a minimised window"
exit 0
