#!/usr/bin/env bash
# Figures of headless recordings of the tour through the six views and the fade
# (--keys=right,right,down,down,down --key-delay=1), in each format: the clip's length, the run's
# wall-clock time (the median of RUNS runs, default 10) against it, and the file's size. Goals: the
# .mkv in at most a tenth of the clip's length, the .mp4 in at most a quarter; the .mp4 at most
# 300 KB, the .gif at most 1 MB.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
viewer=$PWD/$build/vrk-info
runs=${RUNS:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/VRK.NFO" "$work/"
cd "$work"

median_seconds() {  # the median wall-clock time of the command, over $runs runs
  for _ in $(seq "$runs"); do
    /usr/bin/time -f %e "$@" 2>&1 >/dev/null | tail -n1
  done | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}

printf '%-6s %8s %8s %8s %10s\n' format clip run share bytes
for format in mkv mp4 webm gif apng; do
  clip=tour.$format
  seconds=$(median_seconds "$viewer" --host=headless --keys=right,right,down,down,down \
    --key-delay=1 --record="$clip")
  length=$(ffprobe -v error -show_entries packet=pts_time,duration_time -of csv=p=0 "$clip" |
    awk -F, '{ end = $1 + $2; if (end > max) max = end } END { printf "%.3f", max }')
  printf '%-6s %7ss %7ss %8s %10s\n' "$format" "$length" "$seconds" \
    "$(awk -v r="$seconds" -v l="$length" 'BEGIN { printf "1/%.1f", l / r }')" "$(stat -c %s "$clip")"
done
