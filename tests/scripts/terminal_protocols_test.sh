#!/usr/bin/env bash
# The kitty and iTerm2 pictures carry the screen in full colour: decoded (base64, then raw RGBA or
# the TIFF file inside, by ImageMagick), each is the headless host's screenshot after the same
# keys, pixel for pixel. libchafa's scaler, even at 1:1, blends the columns beside the seams of its
# 128-pixel strips a little, so colours may be off by a few levels there (under 5%).
source "$(dirname "$0")/terminal_session.sh"
skip_unless_screen_is_drawn

keys=down,right
"$vrk_info" --host=headless --keys=$keys --screenshot="$work/headless.png"
start_pane

expect_screenshot() {
  local picture=$1 different
  [ "$(identify -format '%wx%h' "$picture")" = 640x480 ] ||
    fail "$picture is $(identify -format '%wx%h' "$picture"), not 640x480"
  different=$(compare -fuzz 5% -metric AE "$picture" "$work/headless.png" null: 2>&1 || true)
  [ "$different" = 0 ] || fail "$different pixels of $picture differ from the headless screenshot"
}

# kitty: the last "a=T" picture is announced in one command and sent in base64 chunks after it.
draw_in_mode kitty $keys
perl -0777 -ne 'my $last = rindex($_, "\e_Ga=T,f=32,s=640,v=480"); die "no picture\n" if $last < 0;
  my $rest = substr($_, $last); $rest =~ s/^\e_G[^\e]*\e\\//;
  while ($rest =~ /\G\e_Gm=(\d);([^\e]*)\e\\/gc) { print $2; last if $1 == 0 }' \
  "$work/shown.out" | base64 -d >"$work/kitty.rgba" || fail "no kitty picture in the output"
convert -size 640x480 -depth 8 "rgba:$work/kitty.rgba" "$work/kitty.png"
expect_screenshot "$work/kitty.png"

# iTerm2: the last inline file, a TIFF in base64.
draw_in_mode iterm2 $keys
perl -0777 -ne 'my @files = /\e\]1337;File=[^:]*:([^\a\e]*)/g; die "no picture\n" unless @files;
  print $files[-1]' "$work/shown.out" | base64 -d >"$work/iterm2.tiff" ||
  fail "no iTerm2 picture in the output"
convert "$work/iterm2.tiff" -alpha off "$work/iterm2.png"
expect_screenshot "$work/iterm2.png"
