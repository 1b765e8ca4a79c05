#!/usr/bin/env bash
# The bash completion of vrk-info and vrk-nfo (data/completion/vrk-info) through compgen, as bash
# calls it on Tab: what it offers for a command line is what the programs' --help lists.
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/../.." && pwd)
[ -x "$build/vrk-info" ] && [ -x "$build/vrk-nfo" ] || { echo "no vrk-info or vrk-nfo in $build"; exit 77; }
# shellcheck source=../../data/completion/vrk-info
. "$source/data/completion/vrk-info"
compopt() { :; }  # only meaningful inside a real completion
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/pages" && touch "$work/picture.png"
cd "$work"
failed=0

# What Tab offers at the end of LINE, sorted, on one line. The program is the build's.
offers() {
  local line=$1 program
  COMP_LINE=$line
  COMP_POINT=${#line}
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  program=$build/${COMP_WORDS[0]}
  COMP_WORDS[0]=$program
  case ${line%% *} in
    vrk-info) _vrk_info "$program" ;;
    vrk-nfo) _vrk_nfo "$program" ;;
  esac
  printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' '
}

expect() {
  local got
  got=$(offers "$1")
  [ "$got" = "$2" ] || { echo "FAIL: '$1<Tab>' offers '$got', not '$2'"; failed=1; }
}

# Every option --help lists, and nothing else.
listed=$("$build/vrk-info" --help | sed -n 's/^  \(--[a-z-]*=\?\).*/\1/p' | sort | paste -sd ' ')
expect "vrk-info --" "$listed"
expect "vrk-info --ho" "--host="
expect "vrk-info --fullscreen --sca" "--scale="
expect "vrk-info --host=" "auto headless sdl terminal"
expect "vrk-info --host=t" "terminal"
expect "vrk-info --machine=" "ega svga svga-no101 vga"
expect "vrk-info --terminal-mode=" "256 iterm2 kitty sixel text truecolor"
expect "vrk-info --granularity=" "1 16 2 32 4 64 8"
expect "vrk-info --keys=up,f1" "up,f1 up,f10 up,f11 up,f12"
expect "vrk-info --keys=" "down enter esc $(printf 'f%d ' $(seq 1 12) | xargs -n1 | sort | paste -sd ' ') left pause right space up"
expect "vrk-info --dir=pa" "pages"
expect "vrk-info --screenshot=pi" "picture.png"
expect "vrk-info --scale=" ""
expect "vrk-nfo " "build check extract preview site"
expect "vrk-nfo b" "build"
expect "vrk-nfo build --fit=" "contain cover stretch"
expect "vrk-nfo build --logo pi" "picture.png"
expect "vrk-nfo site -" "--force --serve -o"
expect "vrk-nfo site picture.png -o " "pages"
expect "vrk-nfo preview --keys=le" "left"
expect "vrk-nfo check pi" "picture.png"
[ "$failed" = 0 ] && echo "completion: every line offers what --help lists"
exit "$failed"
