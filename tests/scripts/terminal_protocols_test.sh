#!/usr/bin/env bash
# The iTerm2 picture carries the screen in full colour: decoded (base64, then the TIFF file inside,
# by ImageMagick), it is the headless host's screenshot after the same keys, pixel for pixel.
# libchafa's scaler, even at 1:1, blends the columns beside the seams of its 128-pixel strips a
# little, so colours may be off by a few levels there (under 5%). kitty's pictures are checked in
# terminal_link_test.sh, on a terminal that answers as kitty does; tmux does not, so a forced kitty
# mode falls back here.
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

# kitty forced where the terminal's answers show none (tmux, which shows no kitty picture): the
# picture in symbols instead, and a word on the way out.
run_viewer "--host=terminal --terminal-mode=kitty"
wait_for_picture
tmx send-keys Escape
expect_terminal_restored 0
pane_text | grep -q "does not show kitty pictures: drawn in" ||
  fail "the fallback was not said: $(pane_text)"

# iTerm2: the last inline file, a TIFF in base64.
draw_in_mode iterm2 $keys
perl -0777 -ne 'my @files = /\e\]1337;File=[^:]*:([^\a\e]*)/g; die "no picture\n" unless @files;
  print $files[-1]' "$work/shown.out" | base64 -d >"$work/iterm2.tiff" ||
  fail "no iTerm2 picture in the output"
convert "$work/iterm2.tiff" -alpha off "$work/iterm2.png"
expect_screenshot "$work/iterm2.png"
