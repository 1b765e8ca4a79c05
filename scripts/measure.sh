#!/usr/bin/env bash
# Whole-process figures of the viewer and vrk-nfo, as docs/performance.md reports them: wall-clock
# times with hyperfine (no shell in between; the median, and the median against that of --help)
# and peak resident memory with GNU time, each in a scratch directory holding the default data
# file. RUNS (default 30) sets hyperfine's runs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build test
scripts/build.sh >/dev/null
runs=${RUNS:-30}
viewer=$PWD/build/vrk-info
nfo=$PWD/build/vrk-nfo
font=/usr/share/consolefonts/default8x16.psf.gz
logo=$PWD/build/vorkel-logo.gif
photo=$PWD/docs/pictures/rocket.jpg

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp build/VRK.NFO "$work/"
cd "$work"
# A photograph as a camera of today takes it: 4000 x 3000 pixels, JPEG quality 90.
convert "$photo" -resize '4000x3000!' -quality 90 large.jpg

names=(
  "process start only (--help)"
  "start, screen, Esc, fade, exit"
  "the same with 200,000 bytes of extended memory"
  "three keys, screenshot, exit"
  "start-up failure (no VGA)"
  "vrk-nfo build"
  "vrk-nfo build from a 4000 x 3000 JPEG"
  "vrk-nfo preview"
  "vrk-nfo check"
)
commands=(
  "$viewer --help"
  "$viewer --host=headless"
  "$viewer --host=headless --extended=200000"
  "$viewer --host=headless --keys=right,right,down --screenshot=$work/shot.png"
  "$viewer --host=headless --machine=ega"
  "$nfo build --font $font --logo $logo -o $work/built.nfo"
  "$nfo build --font $font --logo $work/large.jpg -o $work/photo.nfo"
  "$nfo preview $work/VRK.NFO -o $work/preview.png"
  "$nfo check $work/VRK.NFO"
)

# The failure run ends with its status 3 on purpose; -i lets hyperfine time it all the same.
hyperfine -N -i --warmup 3 --runs "$runs" --export-json times.json "${commands[@]}" >/dev/null 2>hyperfine.log

# Peak resident set of each, the median of five runs.
peak_kb() {
  for _ in 1 2 3 4 5; do
    /usr/bin/time -f %M -o rss.txt "$@" >/dev/null 2>&1 || true
    tail -n 1 rss.txt  # after a "Command exited with non-zero status" line, if any
  done | sort -n | sed -n 3p
}

echo "| run | median | mean | min | against --help | peak memory |"
echo "|---|---|---|---|---|---|"
for i in "${!commands[@]}"; do
  read -r -a words <<<"${commands[$i]}"
  kb=$(peak_kb "${words[@]}")
  python3 - "$i" "${names[$i]}" "$kb" <<'EOF'
import json, sys
index, name, kb = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
results = json.load(open("times.json"))["results"]
result = results[index]
print(f"| {name} | {result['median'] * 1000:.1f} ms | "
      f"{result['mean'] * 1000:.1f} ms ± {result['stddev'] * 1000:.1f} | "
      f"{result['min'] * 1000:.1f} ms | {result['median'] / results[0]['median']:.2f} | "
      f"{kb / 1024:.1f} MiB |")
EOF
done
