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

# SIGTERM while the terminal takes no output (as after XOFF) and the viewer has a frame to write:
# the viewer still ends by the signal within two seconds, its input mode restored, whatever
# became of the leave sequence.
pane_tty=$(tmx display-message -p '#{pane_tty}')
output_flow() {
  python3 -c 'import os, sys, termios
termios.tcflow(os.open(sys.argv[1], os.O_WRONLY | os.O_NOCTTY), getattr(termios, sys.argv[2]))' \
    "$pane_tty" "$1"
}
rm -f "$work/mode.after" "$work/status" "$work/pid"
run_viewer --host=terminal --terminal-mode=truecolor
wait_for_picture
output_flow TCOOFF
kill -WINCH "$(cat "$work/pid")"  # the screen to be drawn whole
kill -TERM "$(cat "$work/pid")"
wait_for_within 2 "[ -s $work/status ]" || fail "the viewer did not end within 2 s of SIGTERM"
output_flow TCOON
wait_for "the shell to record the mode" "[ -s $work/mode.after ]"
grep -qx "status=143" "$work/status" || fail "expected status=143, got $(cat "$work/status")"
cmp -s "$work/mode.before" "$work/mode.after" || fail "terminal mode changed"
