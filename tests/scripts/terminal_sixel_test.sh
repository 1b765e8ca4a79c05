#!/usr/bin/env bash
# Forced sixel output, decoded by libsixel (an independent decoder): the first picture, the whole
# screen, is what the headless host's screenshot shows, pixel for pixel in place. The colours are
# the screen's as far as sixel's percentages allow (a level or two off), which keeps the picture
# above 45 dB; a picture one pixel out of place, or scaled by 1%, falls below 17 dB. The pictures
# after a key are bands over it: terminal_link_test.sh puts them together.
source "$(dirname "$0")/terminal_session.sh"
skip_unless_screen_is_drawn
command -v sixel2png >/dev/null || fail "sixel2png (libsixel-bin) is missing"

"$vrk_info" --host=headless --screenshot="$work/headless.png"

start_pane
draw_in_mode sixel down,down,right

# The first picture: from its DCS introducer to the string terminator.
perl -0777 -ne 'my @pictures = /(\eP[^\e]*\e\\)/g; print $pictures[0] if @pictures' \
  "$work/shown.out" >"$work/last.six"
[ -s "$work/last.six" ] || fail "no sixel picture in the output"
sixel2png -i "$work/last.six" -o "$work/sixel.png"
[ "$(identify -format '%wx%h' "$work/sixel.png")" = 640x480 ] ||
  fail "the picture is $(identify -format '%wx%h' "$work/sixel.png"), not 640x480"
psnr=$(compare -metric PSNR "$work/sixel.png" "$work/headless.png" null: 2>&1 || true)
[ "$psnr" = inf ] || awk -v psnr="$psnr" 'BEGIN { exit !(psnr + 0 >= 45) }' ||
  fail "the picture is too far from the headless screenshot: PSNR $psnr dB"
