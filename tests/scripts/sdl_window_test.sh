#!/usr/bin/env bash
# The window opens at the largest whole scale that fits the screen, shows after Right, Right what
# the headless host's screenshot shows, saves numbered screenshots on F12 without overwriting,
# repeats a held key, and leaves through the fade on Esc with status 0.
set -uo pipefail
source "$(dirname "$0")/sdl_session.sh" "$1"

"$viewer" --host=headless --keys=right,right --screenshot="$work/headless.png" ||
  fail "the headless run failed"
"$viewer" --host=headless --keys=right,right,down,down,down --screenshot="$work/last-topic.png" ||
  fail "the headless run failed"

start_x 1280x1024
start_viewer
window=$(find_window) || fail "no window appeared; stderr: $(cat "$work/err.txt")"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" -eq 1280 ] && [ "$HEIGHT" -eq 960 ] ||
  fail "the window is ${WIDTH}x$HEIGHT, expected twice 640x480"

wait_for_log frame 1
xdotool windowfocus --sync "$window"
xdotool key Right
wait_for_log key 1
xdotool key Right
wait_for_log key 2

expect_picture "$window" 1280x960+0+0 "$work/headless.png"

xdotool key F12 F12
for _ in $(seq 100); do
  [ "$(grep -c screenshot "$work/err.txt")" -ge 2 ] && break
  sleep 0.05
done
for shot in vrk-info-0001.png vrk-info-0002.png; do
  [ -s "$shot" ] || fail "F12 saved no $shot: $(cat "$work/err.txt")"
  same=$(compare -metric AE "$shot" "$work/headless.png" null: 2>&1)
  [ "$same" = 0 ] || fail "$shot differs from the headless screenshot in $same pixels"
done
[ "$(grep -c " key$" "$work/frames.log")" -eq 2 ] || fail "F12 reached the program"

# A held key repeats: Down held walks through every topic to the last.
xdotool keydown Down
for _ in $(seq 100); do
  [ "$(grep -c " key$" "$work/frames.log")" -ge 6 ] && break
  sleep 0.05
done
xdotool keyup Down
[ "$(grep -c " key$" "$work/frames.log")" -ge 6 ] || fail "a held Down did not repeat"
expect_picture "$window" 1280x960+0+0 "$work/last-topic.png"

xdotool key Escape
expect_exit 0
faded=$(frames_after key)
[ "$faded" -ge 10 ] || fail "only $faded frames after Esc: no fade was shown"
exit 0
