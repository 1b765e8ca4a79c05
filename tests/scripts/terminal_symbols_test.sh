#!/usr/bin/env bash
# The terminal host in a real terminal with no display, chosen by --host=auto and drawing symbols
# there (tmux offers no graphics): it shows the screen, the cursor keys change it, and Esc leaves
# the terminal as it was.
source "$(dirname "$0")/terminal_session.sh"
skip_unless_screen_is_drawn

start_pane
run_viewer
wait_for_picture
wait_for_still
first=$(pane_colours)
[ "$(grep -o $'\e\[[0-9;]*m' <<<"$first" | sort -u | wc -l)" -ge 8 ] || fail "too few colours shown"

tmx send-keys Down
wait_for "Down to change the picture" '[ "$(pane_colours)" != "$first" ]'
wait_for_still
tmx send-keys Up
wait_for "Up to bring back the first topic" '[ "$(pane_colours)" = "$first" ]'

tmx send-keys Escape
expect_terminal_restored 0
