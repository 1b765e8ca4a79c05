#!/usr/bin/env bash
# A signal that ends the viewer in its main loop leaves the terminal as it was, and the viewer
# ends by that signal.
source "$(dirname "$0")/terminal_session.sh"
skip_unless_screen_is_drawn

start_pane
for signal in TERM INT HUP; do
  rm -f "$work/mode.after" "$work/pid"
  run_viewer --host=terminal --terminal-mode=truecolor
  wait_for_picture
  kill -s "$signal" "$(cat "$work/pid")"
  expect_terminal_restored $((128 + $(kill -l "$signal")))
  tmx send-keys clear Enter
done
