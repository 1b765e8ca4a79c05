#!/usr/bin/env bash
# Recording in the window: Shift+F12 starts a recording beside the screenshots (vrk-info-0001.mkv,
# then -0002), the title says so, Shift+F12 again or leaving finishes it; --record records the
# whole run alongside. Each file is whole: it decodes, and its last picture is what the window
# showed last, pixel for pixel.
set -uo pipefail
source "$(dirname "$0")/sdl_session.sh" "$1"
command -v ffmpeg >/dev/null || { echo "SKIP: ffmpeg is not installed"; exit 77; }
"$viewer" --host=headless --record="$work/probe.mkv" 2>/dev/null ||
  { echo "SKIP: this build cannot record"; exit 77; }

"$viewer" --host=headless --keys=down --screenshot="$work/members.png" || fail "the headless run failed"

# The last picture of a recording, as RGB bytes, into file $2.
last_picture() {
  ffmpeg -v error -i "$1" -fps_mode passthrough -f rawvideo -pix_fmt rgb24 - |
    tail -c $((640 * 480 * 3)) >"$2"
}

expect_title() {
  for _ in $(seq 100); do
    xdotool getwindowname "$window" | grep -q -- "$1" && return 0
    sleep 0.05
  done
  fail "the title is '$(xdotool getwindowname "$window")', not '$1'"
}

start_x 1280x1024
start_viewer --record="$work/whole.gif"
window=$(find_window) || fail "no window appeared; stderr: $(cat "$work/err.txt")"
wait_for_log frame 1
xdotool windowfocus --sync "$window"

xdotool key shift+F12
expect_title "recording vrk-info-0001.mkv"
xdotool key Down
wait_for_log frame 2
sleep 0.3  # the new view stands a while in the clip
xdotool key shift+F12
expect_title "^$title\$"
grep -q "recording saved as vrk-info-0001.mkv" "$work/err.txt" || fail "no message: $(cat "$work/err.txt")"
[ -s vrk-info-0001.mkv ] || fail "no vrk-info-0001.mkv"
[ -e vrk-info-0001.png ] && fail "a recording took a screenshot's name"

xdotool key shift+F12
expect_title "recording vrk-info-0002.mkv"
xdotool key Escape
expect_exit 0
grep -q "recording saved as vrk-info-0002.mkv" "$work/err.txt" || fail "no message: $(cat "$work/err.txt")"

ffmpeg -v error -i "$work/members.png" -f rawvideo -pix_fmt rgb24 - >"$work/members.rgb"
head -c $((640 * 480 * 3)) /dev/zero >"$work/black.rgb"
last_picture vrk-info-0001.mkv "$work/first.rgb"
cmp -s "$work/first.rgb" "$work/members.rgb" || fail "vrk-info-0001.mkv does not end on the view"
last_picture vrk-info-0002.mkv "$work/second.rgb"
cmp -s "$work/second.rgb" "$work/black.rgb" || fail "vrk-info-0002.mkv does not end black"
last_picture "$work/whole.gif" "$work/whole.rgb"
cmp -s "$work/whole.rgb" "$work/black.rgb" || fail "--record's GIF does not end black"
echo "sdl record: passed"
exit 0
