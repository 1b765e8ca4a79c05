#!/usr/bin/env bash
# The screen's text as real characters in a terminal without graphics: in tmux at 80 x 30 and at
# 80 x 24, every view shows each of its panel lines, the menu and the title whole on one row of
# the pane's plain text, and Esc still ends the viewer with status 0. The expected lines come from
# the program's own texts, through vrk-view-texts.
source "$(dirname "$0")/terminal_session.sh"
skip_unless_screen_is_drawn
view_texts="$build/vrk-view-texts"
[ -x "$view_texts" ] || { echo "SKIP: vrk-view-texts is not built"; exit 77; }
"$view_texts" >"$work/texts"

# The lines view $1 must show, one a line, without the blanks they are indented by.
expected_lines() {
  awk -F '\t' -v view="$1" '$1 == view || $1 == "menu" { sub(/^ +/, "", $2); print $2 }' \
    "$work/texts"
  echo "Vorkel's info page"
}

# Lists the expected lines of view $1 that no row of the pane holds whole.
missing_lines() {
  local pane line
  pane=$(pane_text)
  while IFS= read -r line; do
    grep -qF -- "$line" <<<"$pane" || echo "$line"
  done < <(expected_lines "$1")
}

# View letters with the key that leads from the one before: the six views of the info page.
views=("a:" "b:Right" "c:Right" "d:Down" "e:Down" "f:Down")

start_pane
for size in "80 30" "80 24"; do
  read -r columns rows <<<"$size"
  tmx resize-window -x "$columns" -y "$rows"
  rm -f "$work/mode.after"
  run_viewer
  wait_for_picture
  for entry in "${views[@]}"; do
    view=${entry%%:*}
    key=${entry#*:}
    [ -n "$key" ] && tmx send-keys "$key"
    for _ in $(seq 50); do
      [ -z "$(missing_lines "$view")" ] && break
      sleep 0.2
    done
    missing=$(missing_lines "$view")
    [ -z "$missing" ] || fail "view $view at $columns x $rows lacks:
$missing
The pane shows:
$(pane_text)"
  done
  tmx send-keys Escape
  expect_terminal_restored 0
done
