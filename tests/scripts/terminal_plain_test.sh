#!/usr/bin/env bash
# The plain text mode, for screen readers, braille displays and logs: where TERM is dumb or unset
# the viewer writes not one escape byte, only the first screen's text in reading order and, after
# Down, just what changed (the topic now chosen and the Members panel), and Esc still ends it with
# status 0. Run in a tmux pane, and through `script` with its keys from a pipe. The expected lines
# come from the program's own texts, through vrk-view-texts.
source "$(dirname "$0")/terminal_session.sh"
skip_unless_screen_is_drawn
view_texts="$build/vrk-view-texts"
[ -x "$view_texts" ] || { echo "SKIP: vrk-view-texts is not built"; exit 77; }
"$view_texts" >"$work/texts"

# What a reader is told: view A whole, group by group, with Info chosen; then, after a blank line,
# Members chosen and its panel. The title and the help bar stand as @TITLE and @HELP.
awk -F '\t' '
  $1 == "menu" { menu[++topics] = $2 }
  $1 == "a" || $1 == "d" {
    line[$1, ++count[$1]] = $2
    match($2, /^ */)
    if (!($1 in indent) || RLENGTH < indent[$1]) indent[$1] = RLENGTH
  }
  function panel(view, i) { for (i = 1; i <= count[view]; i++) print substr(line[view, i], indent[view] + 1) }
  END {
    print "@TITLE"; print ""
    for (i = 1; i <= topics; i++) print (i == 1 ? "> " : "  ") menu[i]
    print ""; panel("a"); print ""; print "@HELP"
    print ""; print "> " menu[2]; panel("d")
  }' "$work/texts" >"$work/expected"
last_members_line=$(tail -n 1 "$work/expected")

# Checks the viewer's raw output in file $1.
expect_plain_lines() {
  if grep -q $'\e' "$1"; then fail "an escape byte in the output: $(grep -a $'\e' "$1" | cat -v)"; fi
  tr -d '\r' <"$1" | sed -e "1s/^Vorkel's info page.*/@TITLE/" -e 's/.*ESC - exit.*/@HELP/' \
    >"$work/got"
  diff -u "$work/expected" "$work/got" || fail "the lines differ from the expected ones"
}

# In tmux, with TERM=dumb: the pane's raw output from the viewer's start to the shell's next prompt.
start_pane
tmx resize-window -x 100 -y 60
tmx send-keys "bind 'set enable-bracketed-paste off'; export TERM=dumb PS1='PROMPT\$ '; clear" Enter
wait_for "the plain prompt" 'pane_text | grep -q "^PROMPT"'
tmx pipe-pane -o "cat >$work/pane.raw"
run_viewer
wait_for "the first screen" 'pane_text | grep -q "ESC - exit"'
tmx send-keys Down
wait_for "the Members panel" 'pane_text | grep -qF -- "$last_members_line"'
tmx send-keys Escape
expect_terminal_restored 0
wait_for "the next prompt" '[ "$(grep -ac "^PROMPT" "$work/pane.raw")" -ge 1 ]'
tmx pipe-pane
sed -n '/^BEFORE-VIEWER\r$/,/^PROMPT/{/^BEFORE-VIEWER\r$/d;/^PROMPT/d;p}' "$work/pane.raw" \
  >"$work/tmux.out"
expect_plain_lines "$work/tmux.out"

# Through script, with TERM unset and the keys coming down a pipe.
mkfifo "$work/keys"
env -i PATH="$PATH" HOME="$work" script -q -e -c "$vrk_info" /dev/null <"$work/keys" \
  >"$work/script.out" &
viewer=$!
exec 3>"$work/keys"
wait_for "the first screen" 'grep -q "ESC - exit" "$work/script.out"'
printf '\e[B' >&3
wait_for "the Members panel" 'grep -qF -- "$last_members_line" "$work/script.out"'
printf '\e' >&3
status=0
wait "$viewer" || status=$?
exec 3>&-
[ "$status" -eq 0 ] || fail "the viewer ended with status $status"
expect_plain_lines "$work/script.out"
