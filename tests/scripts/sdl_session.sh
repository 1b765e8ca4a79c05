# Helpers for the window's tests, sourced by tests/scripts/sdl_*_test.sh: a private X server
# (Xvfb) on a free display, the viewer started in a temporary directory next to the default data
# file, and the checks the tests share. Everything started here is stopped on exit.

build=$(cd "$1" && pwd)
viewer="$build/vrk-info"
title="Vorkel's info page"
work=$(mktemp -d)
xvfb_pid=""
viewer_pid=""

cleanup() {
  [ -n "$viewer_pid" ] && kill -KILL "$viewer_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  [ -n "${keep:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cd "$work"
[ -e "$build/VRK.NFO" ] && ln -s "$build/VRK.NFO" VRK.NFO

# Starts Xvfb with a screen of the given size; Xvfb picks a free display and names it on fd 3.
start_x() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
  done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n1 "$work/display")"
  unset WAYLAND_DISPLAY
}

# Starts the viewer in the background with a frame log; its arguments are the viewer's.
start_viewer() {
  rm -f "$work/frames.log"
  VRK_SDL_FRAME_LOG="$work/frames.log" "$viewer" "$@" >"$work/out.txt" 2>"$work/err.txt" &
  viewer_pid=$!
}

# Waits for the viewer to end and checks its status.
expect_exit() {
  local expected=$1 status=0
  for _ in $(seq 200); do
    kill -0 "$viewer_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$viewer_pid" 2>/dev/null && fail "the viewer is still running"
  wait "$viewer_pid" || status=$?
  viewer_pid=""
  [ "$status" -eq "$expected" ] || fail "status $status, expected $expected; stderr: $(cat "$work/err.txt")"
}

# The id of the viewer's visible window, once it is there.
find_window() {
  timeout 10 xdotool search --sync --onlyvisible --name "^$title\$" | head -n1
}

# Waits until the frame log holds at least n lines of an event (key, frame, leave).
wait_for_log() {
  local event=$1 n=$2
  for _ in $(seq 200); do
    [ "$(grep -c " $event\$" "$work/frames.log" 2>/dev/null)" -ge "$n" ] && return 0
    sleep 0.05
  done
  fail "the frame log has fewer than $n '$event' lines: $(cat "$work/frames.log" 2>/dev/null)"
}

# Frames shown since the last line of an event (key: a key press; leave: a close or a signal).
frames_after() {
  awk -v mark="$1" '$2 == mark { n = 0 } $2 == "frame" { n++ } END { print n + 0 }' \
    "$work/frames.log"
}

# Sends WM_DELETE_WINDOW, as a window manager's close button does.
close_window() {
  /usr/bin/python3 - "$1" <<'PY'
import sys
from Xlib import X, display, protocol
d = display.Display()
window = d.create_resource_object("window", int(sys.argv[1]))
protocols = d.intern_atom("WM_PROTOCOLS")
delete = d.intern_atom("WM_DELETE_WINDOW")
event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                     data=(32, [delete, X.CurrentTime, 0, 0, 0]))
window.send_event(event)
d.flush()
PY
}
