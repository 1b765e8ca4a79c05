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
