#!/usr/bin/env bash
# Whole-process figures of the viewer and vrk-nfo, as docs/performance.md reports them: wall-clock
# times with hyperfine (no shell in between) and peak resident memory with GNU time, each in a
# scratch directory holding the default data file. RUNS (default 30) sets hyperfine's runs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build test
scripts/build.sh >/dev/null
runs=${RUNS:-30}
viewer=$PWD/build/vrk-info
nfo=$PWD/build/vrk-nfo
font=/usr/share/consolefonts/default8x16.psf.gz
logo=$PWD/build/vorkel-logo.gif

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp build/VRK.NFO "$work/"
cd "$work"

names=(
  "process start only (--help)"
  "start, screen, Esc, fade, exit"
  "the same with 200,000 bytes of extended memory"
  "three keys, screenshot, exit"
  "start-up failure (no VGA)"
  "vrk-nfo build"
  "vrk-nfo check"
)
commands=(
  "$viewer --help"
  "$viewer --host=headless"
  "$viewer --host=headless --extended=200000"
  "$viewer --host=headless --keys=right,right,down --screenshot=$work/shot.png"
  "$viewer --host=headless --machine=ega"
  "$nfo build --font $font --logo $logo -o $work/built.nfo"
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

echo "| run | mean | min | peak memory |"
echo "|---|---|---|---|"
for i in "${!commands[@]}"; do
  read -r -a words <<<"${commands[$i]}"
  kb=$(peak_kb "${words[@]}")
  python3 - "$i" "${names[$i]}" "$kb" <<'EOF'
import json, sys
index, name, kb = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
result = json.load(open("times.json"))["results"][index]
print(f"| {name} | {result['mean'] * 1000:.1f} ms ± {result['stddev'] * 1000:.1f} | "
      f"{result['min'] * 1000:.1f} ms | {kb / 1024:.1f} MiB |")
EOF
done
