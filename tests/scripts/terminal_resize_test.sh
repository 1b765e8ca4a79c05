#!/usr/bin/env bash
# A terminal too small for a picture gets a one-line message; grown again, it gets the picture
# back at its new size. Ctrl-C then ends the viewer as Esc does.
source "$(dirname "$0")/terminal_session.sh"

start_pane
run_viewer --host=terminal --terminal-mode=truecolor
wait_for "the viewer to take the screen" '[ "$(pane_flags)" = "1 0" ]'
wait_for "the picture" '[ "$(pane_colours | grep -c "48;2;")" -ge 20 ]'

tmx resize-window -x 30 -y 8
wait_for "the message" 'pane_text | grep -q "^Terminal too small"'
[ "$(pane_text | grep -c .)" -eq 1 ] || fail "more than the message on a small terminal"

tmx resize-window -x 90 -y 30
wait_for "the picture again" '[ "$(pane_colours | grep -c "48;2;")" -ge 29 ]'
pane_text | grep -q "Terminal too small" && fail "the message stayed"

tmx send-keys C-c  # in the viewer's raw mode, the user's Esc
expect_terminal_restored 0
