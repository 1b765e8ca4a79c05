#!/usr/bin/env bash
# --record from the outside, checked by decoding with Debian's ffmpeg: the lossless recordings of
# the tour through the six views hold each view pixel for pixel as its screenshot has it while the
# key that leaves it waits, then the fade darkening to black; they last the key delays plus the
# fade, and are the same bytes on every run. The .mp4 and .webm have 60 frames a second and stay
# close to every view. An unknown extension, standard output, a missing directory and a full disk
# end with their statuses. Skipped (77) without ffmpeg, or in a build that cannot record.
set -euo pipefail
build=$(cd "$1" && pwd)
command -v ffmpeg >/dev/null && command -v ffprobe >/dev/null && command -v python3 >/dev/null ||
  { echo "ffmpeg, ffprobe or python3 is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$build"
fail() { echo "FAIL: $*" >&2; exit 1; }

tour=right,right,down,down,down
status=0
./vrk-info --host=headless --record="$work/probe.mkv" 2>"$work/stderr" || status=$?
if [ "$status" -eq 64 ] && grep -q "cannot record" "$work/stderr"; then
  echo "this build cannot record"; exit 77
fi
[ "$status" -eq 0 ] || fail "a first recording ends with $status: $(cat "$work/stderr")"

for view in a: b:right c:right,right d:down e:down,down f:down,down,down; do
  ./vrk-info --host=headless --keys="${view#*:}" --screenshot="$work/${view%%:*}.png"
done

# Each format twice at the default delay (a second), GIF once more at half a second.
for format in mkv gif apng mp4 webm; do
  ./vrk-info --host=headless --keys=$tour --record="$work/tour.$format"
done
for format in mkv gif apng; do
  ./vrk-info --host=headless --keys=$tour --record="$work/again.$format"
  cmp -s "$work/tour.$format" "$work/again.$format" || fail "two .$format recordings differ"
done
./vrk-info --host=headless --keys=$tour --key-delay=0.5 --record="$work/fast.gif"
./vrk-nfo preview VRK.NFO --keys=$tour --record="$work/preview.apng"

python3 - "$work" <<'PYTHON'
import math, subprocess, sys
work = sys.argv[1]
size = 640 * 480 * 3
fade = 65 / 60  # the program's 64 waits in the fade, and its last, black, frame

def run(*command):
    return subprocess.run(command, capture_output=True, check=True).stdout

def rgb(path, *options):
    return run("ffmpeg", "-v", "error", "-i", path, *options, "-f", "rawvideo", "-pix_fmt", "rgb24", "-")

def probe(path, entries):
    return run("ffprobe", "-v", "error", "-select_streams", "v", "-show_entries", entries,
               "-of", "csv=p=0", path).decode().split()

def frames(path):
    times = [float(t) for t in probe(path, "frame=pts_time")]
    pixels = rgb(path, "-fps_mode", "passthrough")
    assert len(pixels) == size * len(times), path
    return [(t, pixels[i * size:(i + 1) * size]) for i, t in enumerate(times)]

def shown(clip, time):
    return [picture for start, picture in clip if start <= time + 1e-6][-1]

def duration(path):
    """Where the last picture ends: APNG has no duration of its own."""
    packets = run("ffprobe", "-v", "error", "-show_entries", "packet=pts_time,duration_time",
                  "-of", "csv=p=0", path).decode().split()
    return max(sum(float(value) for value in packet.split(",")) for packet in packets)

def psnr(a, b):
    error = sum((x - y) ** 2 for x, y in zip(a, b)) / len(a)
    return math.inf if error == 0 else 10 * math.log10(255 ** 2 / error)

views = {name: rgb(f"{work}/{name}.png") for name in "abcdef"}
failures = []

def check(condition, message):
    if not condition:
        failures.append(message)

for name, delay in [("tour.mkv", 1), ("tour.gif", 1), ("tour.apng", 1), ("fast.gif", 0.5),
                    ("preview.apng", 1)]:
    clip = frames(f"{work}/{name}")
    for key, view in enumerate("abcdef"):
        # Just after the view came up, and as the key that leaves it is pressed.
        for time in (key * delay + 0.02, (key + 1) * delay - 0.001):
            check(shown(clip, time) == views[view], f"{name}: not view {view} at {time:.3f} s")
    fading = [picture for start, picture in clip if start > 6 * delay - 0.001]
    brightness = [sum(picture[::101]) for picture in fading]
    check(len(fading) >= 30, f"{name}: {len(fading)} frames of fade")
    check(all(a >= b for a, b in zip(brightness, brightness[1:])), f"{name}: the fade brightens")
    check(fading and fading[-1] == bytes(size), f"{name}: the fade does not end black")
    expected = 6 * delay + fade
    check(abs(duration(f"{work}/{name}") - expected) <= 0.011,
          f"{name}: lasts {duration(f'{work}/{name}')} s, not {expected:.3f}")

for name in ("tour.mp4", "tour.webm"):
    path = f"{work}/{name}"
    check(probe(path, "stream=r_frame_rate") == ["60/1"], f"{name}: not 60 frames a second")
    check(probe(path, "stream=pix_fmt") == ["yuv420p"], f"{name}: not 4:2:0")
    check(abs(duration(path) - (6 + fade)) <= 0.011, f"{name}: lasts {duration(path)} s")
    for key, view in enumerate("abcdef"):
        picture = rgb(path, "-ss", str(key + 0.5), "-frames:v", "1")
        value = psnr(picture, views[view])
        check(value >= 30, f"{name}: view {view} at {value:.1f} dB")

print("\n".join(failures) if failures else "record: every clip holds its frames")
sys.exit(1 if failures else 0)
PYTHON

expect_status() {
  local expected=$1 pattern=$2
  shift 2
  local got=0
  "$@" 2>"$work/stderr" || got=$?
  [ "$got" -eq "$expected" ] || fail "$*: status $got, expected $expected"
  grep -q -- "$pattern" "$work/stderr" || fail "$*: no '$pattern' in: $(cat "$work/stderr")"
}
expect_status 64 ".mkv, .mp4, .webm, .gif, .apng, .png" ./vrk-info --host=headless --record="$work/x.avi"
expect_status 64 "standard output" ./vrk-info --host=headless --record=-
expect_status 64 ".mkv, .mp4" ./vrk-nfo preview VRK.NFO --record="$work/x.avi"
expect_status 73 "cannot write the recording '$work/missing/x.mkv'" \
  ./vrk-info --host=headless --record="$work/missing/x.mkv"

# A full disk: a tmpfs far smaller than the clip, in a mount namespace of our own.
if unshare -m true 2>/dev/null; then
  mkdir "$work/full"
  status=0
  unshare -m bash -c 'mount -t tmpfs -o size=64k vrk-full "$1" && cd "$2" &&
    ./vrk-info --host=headless --keys=down --record="$1/tour.mkv"; status=$?;
    ls -A "$1" >"$3/left"; exit $status' _ "$work/full" "$build" "$work" 2>"$work/stderr" || status=$?
  [ "$status" -eq 73 ] || fail "a full disk: status $status, expected 73: $(cat "$work/stderr")"
  grep -q "cannot write the recording" "$work/stderr" || fail "a full disk: $(cat "$work/stderr")"
  [ ! -s "$work/left" ] || fail "a full disk left $(cat "$work/left")"
else
  echo "unshare -m is not permitted: the full disk is not tried"
fi
echo "record: passed"
