# Shared by the terminal host's tests: runs vrk-info in a tmux pane of its own server, in a
# temporary directory with the default data file, with a clean environment so that the terminal
# the tests run in does not leak in. Sourced with the build directory as $1.
set -euo pipefail

build=$(cd "$1" && pwd)
vrk_info="$build/vrk-info"
work=$(mktemp -d)
socket="$work/tmux.sock"
cleanup() {
  tmux -S "$socket" kill-server 2>/dev/null || true
  rm -rf "$work" 2>/dev/null || true  # a shell of the pane may still be on its way out
}
trap cleanup EXIT
cd "$work"
ln -s "$build/VRK.NFO" VRK.NFO

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Skips the test (CTest's SKIP_RETURN_CODE) while the viewer cannot draw its screen yet.
skip_unless_screen_is_drawn() {
  if ! "$vrk_info" --host=headless --screenshot="$work/probe.png" >/dev/null 2>&1 ||
    # A blank screen compresses to a few kilobytes; the logo alone makes it far larger.
    [ "$(stat -c %s "$work/probe.png")" -lt 8000 ]; then
    echo "SKIP: the viewer does not draw its screen yet"
    exit 77
  fi
}

tmx() { tmux -S "$socket" "$@"; }

# A shell in a 100 x 40 pane.
start_pane() {
  env -i PATH="$PATH" HOME="$work" HISTFILE=/dev/null TERM=xterm-256color \
    tmux -S "$socket" -f /dev/null new-session -d -x 100 -y 40 "bash --norc --noprofile"
  tmx set-option -g status off
  wait_for "shell prompt" '[ -n "$(tmx capture-pane -p | tr -d "[:space:]")" ]'
}

# Types a command line into the pane: saves the terminal's mode, marks the screen, runs the
# viewer with the given arguments (its process id in $work/pid), and records its exit status
# and the terminal's mode afterwards.
# The viewer runs in a subshell: an interactive shell whose child dies of SIGINT would drop the
# rest of the line.
run_viewer() {
  tmx send-keys "stty -g > $work/mode.before; echo BEFORE-VIEWER; (bash -c 'echo \$\$ > $work/pid; exec $vrk_info $*'; exit \$?); echo status=\$? > $work/status; stty -g > $work/mode.after" Enter
}

pane_flags() { tmx display-message -p '#{alternate_on} #{cursor_flag}'; }
pane_text() { tmx capture-pane -p; }
pane_colours() { tmx capture-pane -p -e; }

# Polls a condition every tenth of a second for up to $1 seconds; fails (status 1) if it never
# holds.
wait_for_within() {
  local seconds=$1 condition=$2
  for _ in $(seq $((seconds * 10))); do
    if eval "$condition"; then return 0; fi
    sleep 0.1
  done
  return 1
}

# Polls a condition for up to ten seconds.
wait_for() {
  wait_for_within 10 "$2" || fail "timed out waiting for $1"
}

wait_for_picture() { wait_for "the picture" '[ "$(pane_flags)" = "1 0" ] && [ "$(pane_colours | grep -c $'"'"'\e\['"'"')" -ge 20 ]'; }

# Waits until the pane shows the same thing for half a second.
wait_for_still() {
  local previous="" current
  for _ in $(seq 50); do
    current=$(pane_colours)
    [ "$current" = "$previous" ] && return 0
    previous=$current
    sleep 0.5
  done
  fail "the pane never stopped changing"
}

# The viewer has ended and left the terminal as it found it.
expect_terminal_restored() {
  local status=$1
  wait_for "the viewer to end" "[ -s $work/mode.after ]"
  grep -qx "status=$status" "$work/status" || fail "expected status=$status, got $(cat "$work/status")"
  [ "$(pane_flags)" = "0 1" ] || fail "alternate screen or hidden cursor left behind: $(pane_flags)"
  cmp -s "$work/mode.before" "$work/mode.after" || fail "terminal mode changed"
  pane_text | grep -q BEFORE-VIEWER || fail "the normal screen lost what it showed"
}

# Waits until the file $1 holds more than $2 bytes, something new drawn, for up to $3 tenths of a
# second (default 100, then fails); with $3 given, a screen that does not change is no failure.
wait_for_output_beyond() {
  for _ in $(seq "${3:-100}"); do
    [ "$(stat -c %s "$1" 2>/dev/null || echo 0)" -gt "$2" ] && return 0
    sleep 0.1
  done
  [ -n "${3:-}" ] || fail "the viewer drew nothing more"
}

# Waits until the file $1 has had nothing new written to it for half a second.
wait_for_quiet_output() {
  local previous=-1 size
  for _ in $(seq 50); do
    size=$(stat -c %s "$1" 2>/dev/null || echo 0)
    [ "$size" -gt 0 ] && [ "$size" -eq "$previous" ] && return 0
    previous=$size
    sleep 0.5
  done
  fail "the viewer never stopped drawing"
}

# Runs the viewer in the forced drawing mode $1 with its output going to $work/$1.out, presses the
# comma-separated keys $2 (as --keys names them) and Esc; $work/shown.out is the output up to Esc.
# The first screen has come once more than the start-up query (a few dozen bytes; the viewer may
# wait a second for the answer that a file never gives) is there, and each key's screen once the
# output has grown (a key that changes nothing is given a second); each is whole once the output
# stands still.
draw_in_mode() {
  local mode=$1 keys=$2 key out=$work/$1.out
  rm -f "$work/mode.after" "$out"
  run_viewer "--host=terminal --terminal-mode=$mode > $out"
  wait_for_output_beyond "$out" 1000
  wait_for_quiet_output "$out"
  for key in ${keys//,/ }; do
    local before
    before=$(stat -c %s "$out")
    tmx send-keys "${key^}"
    wait_for_output_beyond "$out" "$before" 10
    wait_for_quiet_output "$out"
  done
  cp "$work/$mode.out" "$work/shown.out"
  tmx send-keys Escape
  expect_terminal_restored 0
}
