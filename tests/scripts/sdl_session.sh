# Helpers for the window's tests, sourced by tests/scripts/sdl_*_test.sh: a private X server
# (Xvfb) on a free display, the viewer started in a temporary directory next to the default data
# file, and the checks the tests share. Everything started here is stopped on exit.

build=$(cd "$1" && pwd)
viewer="$build/vrk-info"
title="Vorkel's info page"
work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
viewer_pid=""

cleanup() {
  [ -n "$viewer_pid" ] && kill -KILL "$viewer_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cd "$work"
[ -e "$build/VRK.NFO" ] && ln -s "$build/VRK.NFO" VRK.NFO

# Waiting for a server, a window manager or a window to appear takes up to 30 s (600 polls of
# 50 ms): the first run on a fresh machine fills font and shader caches and can be slow.
startup_polls=600

# Starts Xvfb with a screen of the given size; Xvfb picks a free display and names it on fd 3.
# -noreset: by default the server resets when its last client leaves, and a client that connects
# during the reset (the window manager right after a probe) is refused.
start_x() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq $startup_polls); do
    [ -s "$work/display" ] && break
    sleep 0.05
  done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n1 "$work/display")"
  unset WAYLAND_DISPLAY
  # The number can come before the server takes connections; wait until it answers.
  for _ in $(seq $startup_polls); do
    xprop -root >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  fail "Xvfb on $DISPLAY does not answer: $(cat "$work/xvfb.log")"
}

# Starts a window manager (openbox), for fullscreen and minimising. Openbox runs its start-up
# command once it manages the screen; a window mapped before then may be missed.
start_window_manager() {
  openbox --sm-disable --startup "touch '$work/wm-ready'" >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq $startup_polls); do
    [ -e "$work/wm-ready" ] && return 0
    sleep 0.05
  done
  fail "openbox did not start: $(cat "$work/openbox.log")"
}

# Waits until the window has the given size.
wait_for_size() {
  local window=$1 width=$2 height=$3
  for _ in $(seq 100); do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" -eq "$width" ] && [ "$HEIGHT" -eq "$height" ] && return 0
    sleep 0.05
  done
  fail "the window is ${WIDTH}x$HEIGHT, expected ${width}x$height"
}

# Pixels of the window that differ from a 640 x 480 picture, after cutting the picture out of the
# window at geometry WxH+X+Y and bringing it back to 640 x 480.
differing_pixels() {
  local window=$1 geometry=$2 picture=$3
  import -window "$window" "$work/window.png"
  convert "$work/window.png" -crop "$geometry" +repage -filter point -resize 640x480 \
    "$work/window-1x.png"
  compare -metric AE "$work/window-1x.png" "$picture" null: 2>&1
}

# Waits until the window shows the picture at geometry WxH+X+Y.
expect_picture() {
  local window=$1 geometry=$2 picture=$3 differing=unknown
  for _ in $(seq 50); do
    differing=$(differing_pixels "$window" "$geometry" "$picture")
    [ "$differing" = 0 ] && return 0
    sleep 0.1
  done
  fail "the window differs from $(basename "$picture") in $differing pixels at $geometry"
}

# The colour of one pixel of an image, as r,g,b.
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2}.r+0.5)],%[fx:int(255*p{$2}.g+0.5)],%[fx:int(255*p{$2}.b+0.5)]" info:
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
  timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" | head -n1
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
