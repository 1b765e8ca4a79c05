#!/usr/bin/env bash
# Copying: Ctrl+C and Ctrl+Insert put the screen's text on the clipboard, the same lines the
# headless host's --text writes for that screen. They stay with the window: the view does not
# change, and Ctrl+C pressed in the window is a key, not the signal that leaves.
set -uo pipefail
source "$(dirname "$0")/sdl_session.sh" "$1"
command -v xclip >/dev/null || { echo "SKIP: xclip is not installed"; exit 77; }

"$viewer" --host=headless --text="$work/first.txt" || fail "the headless run failed"
"$viewer" --host=headless --keys=down --text="$work/members.txt" || fail "the headless run failed"
[ -s "$work/first.txt" ] || fail "the headless run wrote no text"

# Waits until the clipboard holds the lines of file $1.
expect_clipboard() {
  for _ in $(seq 100); do
    xclip -o -selection clipboard >"$work/clipboard.txt" 2>/dev/null
    cmp -s "$work/clipboard.txt" "$1" && return 0
    sleep 0.05
  done
  fail "the clipboard holds:
$(cat "$work/clipboard.txt")
expected:
$(cat "$1")"
}

start_x 1280x1024
start_viewer
window=$(find_window) || fail "no window appeared; stderr: $(cat "$work/err.txt")"
wait_for_log frame 1
xdotool windowfocus --sync "$window"

xdotool key ctrl+c
expect_clipboard "$work/first.txt"
grep -q " leave$" "$work/frames.log" && fail "Ctrl+C in the window left the viewer"

xdotool key Down
for _ in $(seq 100); do  # the new view is on the screen once a frame follows the key
  [ "$(frames_after key)" -ge 1 ] && break
  sleep 0.05
done
xdotool key ctrl+Insert
expect_clipboard "$work/members.txt"

xdotool key Escape
expect_exit 0
exit 0
