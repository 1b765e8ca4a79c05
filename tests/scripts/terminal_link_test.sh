#!/usr/bin/env bash
# What each drawing mode sends over a link, on a pty whose far end answers as a terminal would
# (scripts/terminal_link.py): the bytes for the start, one key (Down) and Esc with the fade, each
# within the budget of the benchmark table in docs/performance.md with room to spare (a figure,
# not a timing). The kitty and sixel pictures, rebuilt from those bytes, are the headless
# screenshots' after the start and after Down: kitty exactly, sixel within its percentages with
# every colour of the screen its own. With the palette set, Esc ends in the terminal's own.
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$(dirname "$0")/terminal_session.sh"
skip_unless_screen_is_drawn
link="$source_dir/scripts/terminal_link.py"
decode="$source_dir/tests/scripts/terminal_picture_decode.py"

"$vrk_info" --host=headless --screenshot="$work/start.png"
"$vrk_info" --host=headless --keys=down --screenshot="$work/down.png"

# Reads a figure out of the measurement's one line of JSON.
figure() { /usr/bin/python3 -c 'import json, sys; print(json.load(sys.stdin)[sys.argv[1]])' "$1"; }

# mode, the terminal's answers, budgets in bytes for the start, a key and the fade (0: none).
declare -A budget
while read -r mode answers "budget[start]" "budget[key]" "budget[fade]"; do
  mkdir -p "$work/$mode"
  options=(--answers "$answers" --save "$work/$mode")
  [ "$mode" = palette ] && options+=(--palette)
  measured=$(/usr/bin/python3 "$link" "$vrk_info" "${mode/palette/256}" "${options[@]}")
  echo "$mode: $measured"
  for phase in start key fade; do
    got=$(figure "$phase" <<<"$measured")
    [ "${budget[$phase]}" = 0 ] || [ "$got" -le "${budget[$phase]}" ] ||
      fail "$mode sends $got bytes for the $phase, more than ${budget[$phase]}"
  done
done <<'TABLE'
kitty kitty 60000 8000 0
sixel xterm 80000 16000 0
palette plain 25000 4000 320000
truecolor plain 40000 5000 0
TABLE

# Esc gives the terminal its own palette back, after the fade's last palette.
tail -c 12 "$work/palette/fade.out" | grep -q $'\e\\]104' ||
  fail "the palette was not reset on the way out"

for mode in kitty sixel; do
  /usr/bin/python3 "$decode" "$mode" "$work/start.png" "$work/$mode/start.out" ||
    fail "the $mode picture at the start"
  /usr/bin/python3 "$decode" "$mode" "$work/down.png" "$work/$mode/start.out" \
    "$work/$mode/key.out" || fail "the $mode picture after Down"
done
