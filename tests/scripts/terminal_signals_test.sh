#!/usr/bin/env bash
# A signal that ends the viewer in its main loop, or a crash, leaves the terminal as it was, and
# the viewer ends by that signal.
source "$(dirname "$0")/terminal_session.sh"
skip_unless_screen_is_drawn

start_pane
tmx send-keys "ulimit -c 0" Enter  # no core files from the crashes
for signal in TERM INT HUP SEGV ABRT; do
  rm -f "$work/mode.after" "$work/pid"
  run_viewer --host=terminal --terminal-mode=truecolor
  wait_for_picture
  kill -s "$signal" "$(cat "$work/pid")"
  expect_terminal_restored $((128 + $(kill -l "$signal")))
  tmx send-keys clear Enter
done

# SIGTERM while the terminal reads nothing (its emulator stopped, here the tmux server) and the
# viewer is stuck writing to it: the viewer still ends by the signal within two seconds, its input
# mode restored, whatever became of the leave sequence.
server=$(tmx display-message -p '#{pid}')
trap 'kill -CONT "$server" 2>/dev/null; cleanup' EXIT
rm -f "$work/mode.after" "$work/status" "$work/pid"
run_viewer --host=terminal --terminal-mode=truecolor
wait_for_picture
viewer=$(cat "$work/pid")
written() { awk '$1 == "wchar:" { print $2 }' "/proc/$viewer/io"; }
kill -STOP "$server"
# Each resize has the screen drawn whole, until the terminal's buffer is full and a write blocks:
# then a resize writes nothing more.
blocked=false
for _ in $(seq 20); do
  before=$(written)
  kill -WINCH "$viewer"
  if ! wait_for_within 1 "[ \"\$(written)\" != $before ]"; then
    blocked=true
    break
  fi
done
$blocked || fail "the output never filled the terminal's buffer"
kill -TERM "$viewer"
wait_for_within 2 "[ -s $work/status ]" || fail "the viewer did not end within 2 s of SIGTERM"
kill -CONT "$server"
wait_for "the shell to record the mode" "[ -s $work/mode.after ]"
grep -qx "status=143" "$work/status" || fail "expected status=143, got $(cat "$work/status")"
cmp -s "$work/mode.before" "$work/mode.after" || fail "terminal mode changed"
