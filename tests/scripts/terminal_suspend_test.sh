#!/usr/bin/env bash
# Job control as in other full-screen programs: Ctrl-Z gives the shell its terminal back as it was
# (normal screen, cursor shown, input mode); `bg` leaves it to the shell, the viewer stopping
# again rather than taking the terminal from the background; `fg` takes the terminal over again,
# the screen drawn whole and keys acting at once, and Esc still ends the viewer with status 0.
source "$(dirname "$0")/terminal_session.sh"
skip_unless_screen_is_drawn

# The terminal's mode now, as the shell in the pane has it, in the file $1.
save_mode() {
  rm -f "$1"
  tmx send-keys "stty -g > $1" Enter
  wait_for "the shell to save its mode" "[ -s $1 ]"
}

start_pane
run_viewer --host=terminal --terminal-mode=truecolor
wait_for_picture
wait_for_still
pane_colours >"$work/picture"

# The whole job stops; the shell goes on with the rest of run_viewer's line, which records the
# status and the terminal's mode.
tmx send-keys C-z
expect_terminal_restored $((128 + $(kill -l TSTP)))

tmx send-keys "bg; until jobs -l | grep -q 'tty output'; do sleep 0.1; done; echo > $work/stopped" Enter
wait_for "the viewer to stop in the background" "[ -s $work/stopped ]"
[ "$(pane_flags)" = "0 1" ] || fail "the viewer took the terminal from the background"
save_mode "$work/mode.background"
cmp -s "$work/mode.before" "$work/mode.background" || fail "terminal mode changed from the background"

tmx send-keys "fg; echo status=\$? > $work/status.final; stty -g > $work/mode.final" Enter
wait_for "the picture drawn whole again" '[ "$(pane_flags)" = "1 0" ] && pane_colours | cmp -s - "$work/picture"'
tmx send-keys Down
wait_for "Down to act without Enter" '! pane_colours | cmp -s - "$work/picture"'

tmx send-keys Escape
wait_for "the viewer to end" "[ -s $work/mode.final ]"
grep -qx "status=0" "$work/status.final" || fail "expected status=0, got $(cat "$work/status.final")"
[ "$(pane_flags)" = "0 1" ] || fail "alternate screen or hidden cursor left behind: $(pane_flags)"
cmp -s "$work/mode.before" "$work/mode.final" || fail "terminal mode changed"
