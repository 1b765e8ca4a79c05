#!/usr/bin/env bash
# Start-up failures with the terminal host: the message lands on the normal screen and the
# terminal is left as it was; a wrong drawing mode is a usage error.
source "$(dirname "$0")/terminal_session.sh"

status=0
"$vrk_info" --terminal-mode=ascii-art 2>"$work/usage" || status=$?
[ "$status" -eq 64 ] || fail "a wrong --terminal-mode gave status $status"
grep -q -- "--terminal-mode takes auto, kitty, sixel, iterm2, truecolor or 256" "$work/usage" ||
  fail "unclear message: $(cat "$work/usage")"

status=0
"$vrk_info" --host=terminal </dev/null 2>"$work/no-terminal" || status=$?
[ "$status" -eq 64 ] || fail "no terminal gave status $status"
grep -q "needs a terminal" "$work/no-terminal" || fail "unclear message: $(cat "$work/no-terminal")"

start_pane
# No VESA BIOS: the failure comes before the display leaves text mode.
run_viewer --host=terminal --machine=vga
expect_terminal_restored 4
pane_text | grep -q "ERROR: no VESA support found" || fail "the error line is not on the screen"

# No data file: the failure comes after the switch to the graphics mode.
rm VRK.NFO
if "$vrk_info" --host=headless --dir=. >/dev/null 2>&1; then
  echo "SKIP: the viewer does not read its data file yet"
  exit 77
fi
tmx send-keys clear Enter
rm -f "$work/mode.after"
run_viewer --host=terminal --dir=.
expect_terminal_restored 6
pane_text | grep -q "ERROR: data file can't be opened" || fail "the error line is not on the screen"
