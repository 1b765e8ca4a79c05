#!/usr/bin/env bash
# Makes docs/terminal.png, the README's picture of the terminal host: the info page in a 170 x 60
# tmux pane in truecolour symbols, captured and drawn cell by cell. Run after scripts/build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(pwd)/build
work=$(mktemp -d)
socket="$work/tmux.sock"
trap 'tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$work" 2>/dev/null || true' EXIT
ln -s "$build/VRK.NFO" "$work/VRK.NFO"

env -i PATH="$PATH" HOME="$work" TERM=xterm-256color \
  tmux -S "$socket" -f /dev/null new-session -d -x 170 -y 60 -c "$work" \
  "$build/vrk-info --host=terminal --terminal-mode=truecolor"
tmux -S "$socket" set-option -g status off
sleep 3
tmux -S "$socket" capture-pane -p -e -N >"$work/capture.txt"
tmux -S "$socket" send-keys Escape
mkdir -p docs
/usr/bin/python3 scripts/terminal_capture_to_png.py "$work/capture.txt" docs/terminal.png
echo "wrote docs/terminal.png"
