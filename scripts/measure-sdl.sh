#!/usr/bin/env bash
# Measures the window in a virtual X server (Xvfb): the viewer's CPU use while it waits for a key,
# the time from a key press to the frame that shows it, the fade's real length and the peak
# resident memory. The viewer logs its key presses and frames (VRK_SDL_FRAME_LOG); the figures
# come from that log and from /proc. Usage: scripts/measure-sdl.sh [build-dir]   (default: build)
set -uo pipefail
cd "$(dirname "$0")/.."
source tests/scripts/sdl_session.sh "${1:-build}"

idle_seconds=10
key_presses=20
frame_ms=16.667

# Nanoseconds that all the viewer's threads have run, from the scheduler's own accounting.
cpu_ns() { cat /proc/"$viewer_pid"/task/*/schedstat | awk '{ sum += $1 } END { printf "%d", sum }'; }

start_x 1920x1080
start_viewer
window=$(find_window) || fail "no window appeared; stderr: $(cat "$work/err.txt")"
wait_for_log frame 1
xdotool windowfocus --sync "$window"
sleep 1

before=$(cpu_ns)
sleep "$idle_seconds"
after=$(cpu_ns)
idle_cpu=$(awk -v ns=$((after - before)) -v s="$idle_seconds" \
  'BEGIN { printf "%.4f%% of a core (%.1f ms of processor time)", 100 * ns / 1e9 / s, ns / 1e6 }')

# Alternate Down and Up so that every press changes the screen.
for i in $(seq "$key_presses"); do
  if ((i % 2)); then xdotool key Down; else xdotool key Up; fi
  wait_for_log key "$i"
  sleep 0.25
done
latency=$(awk -v f="$frame_ms" '
  $2 == "key" { pressed = $1; waiting = 1; next }
  $2 == "frame" && waiting { d = ($1 - pressed) / 1000; sum += d; n++; if (d > max) max = d; waiting = 0 }
  END { printf "%d keys: mean %.1f ms (%.2f frames), worst %.1f ms (%.2f frames)", n, sum / n, sum / n / f, max, max / f }
' "$work/frames.log")

# The peak resident memory so far; the fade that follows takes no more.
peak=$(awk '/^VmHWM:/ { printf "%.1f MiB", $2 / 1024 }' /proc/"$viewer_pid"/status)

xdotool key Escape
expect_exit 0
# The fade's length is its first frame to its last, plus the frame that the last one stays up.
fade=$(awk -v f="$frame_ms" '
  $2 == "key" { pressed = $1; n = 0; next }
  $2 == "frame" { n++; if (n == 1) first = $1; last = $1 }
  END { d = (last - first) / 1000 + f; e = (last - pressed) / 1000
        printf "%.0f ms (%.1f frames) from its first frame to the end of its last, %d frames shown; %.0f ms (%.1f frames) from Esc to its last frame", d, d / f, n, e, e / f }
' "$work/frames.log")

echo "CPU while waiting for a key, ${idle_seconds} s: ${idle_cpu}"
echo "Key to frame: ${latency}"
echo "Fade: ${fade}"
echo "Peak memory before the fade: ${peak}"
