#!/usr/bin/env bash
# Forced sixel output, decoded by libsixel (an independent decoder), shows what the headless
# host's screenshot shows after the same keys. Sixel colours are percentages, so each channel may
# be off by a little; anything misplaced, scaled or missing is far beyond that.
source "$(dirname "$0")/terminal_session.sh"
skip_unless_screen_is_drawn
command -v sixel2png >/dev/null || fail "sixel2png (libsixel-bin) is missing"

"$vrk_info" --host=headless --keys=down,down,right --screenshot="$work/headless.png"

# Waits until the viewer has written nothing new for half a second.
wait_for_quiet_output() {
  local previous=-1 size
  for _ in $(seq 50); do
    size=$(stat -c %s "$work/sixel.out" 2>/dev/null || echo 0)
    [ "$size" -gt 0 ] && [ "$size" -eq "$previous" ] && return 0
    previous=$size
    sleep 0.5
  done
  fail "the viewer never stopped drawing"
}

start_pane
run_viewer "--host=terminal --terminal-mode=sixel > $work/sixel.out"
wait_for_quiet_output
for key in Down Down Right; do
  tmx send-keys "$key"
  sleep 0.2
  wait_for_quiet_output
done
cp "$work/sixel.out" "$work/shown.out"
tmx send-keys Escape
expect_terminal_restored 0

# The last picture drawn before Esc: from its DCS introducer to the string terminator.
perl -0777 -ne 'my @pictures = /(\eP[^\e]*\e\\)/g; print $pictures[-1] if @pictures' \
  "$work/shown.out" >"$work/last.six"
[ -s "$work/last.six" ] || fail "no sixel picture in the output"
sixel2png -i "$work/last.six" -o "$work/sixel.png"
[ "$(identify -format '%wx%h' "$work/sixel.png")" = 640x480 ] ||
  fail "the picture is $(identify -format '%wx%h' "$work/sixel.png"), not 640x480"
different=$(compare -fuzz 2% -metric AE "$work/sixel.png" "$work/headless.png" null: 2>&1 || true)
[ "$different" = 0 ] || fail "$different pixels differ from the headless screenshot"
