#!/usr/bin/env bash
# Builds the fuzz target NAME (fuzz/NAME_fuzz.cpp) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, and runs it for SECONDS (default 60) on one core,
# starting from the real files in fuzz/seeds/NAME and the corpus kept in fuzz/corpus/NAME.
# NAME "all" runs every target in turn. The corpus grows in build-fuzz/corpus-NAME; findings land
# in build-fuzz/findings-NAME.
#
# scripts/fuzz.sh NAME keep: adds to fuzz/corpus/NAME the inputs of build-fuzz/corpus-NAME that
# reach code (edges) the seeds and the kept corpus do not (libFuzzer's -merge=1), to be committed.
set -euo pipefail
cd "$(dirname "$0")/.."
name=${1:?usage: scripts/fuzz.sh NAME|all [SECONDS|keep]}
name=${name%_fuzz}
seconds=${2:-60}
scripts/setup.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVRK_FUZZ=ON >/dev/null

if [ "$name" = all ]; then
  for source in fuzz/*_fuzz.cpp; do
    target=$(basename "$source" .cpp)
    "$0" "${target%_fuzz}" "$seconds"
  done
  exit 0
fi

cmake --build build-fuzz -j2 --target "${name}_fuzz"
# Absolute paths: some targets work in a scratch directory of their own, which is made under
# TMPDIR: in memory where there is a /dev/shm, since every run writes its input to a file there.
out=$PWD/build-fuzz
seeds=$PWD/fuzz/seeds/$name
kept=$PWD/fuzz/corpus/$name
if [ -d /dev/shm ]; then export TMPDIR=/dev/shm; fi
mkdir -p "$out/corpus-$name" "$out/findings-$name" "$kept"

if [ "$seconds" = keep ]; then
  # The seeds go in first, so that only what they do not cover is added, then left out again.
  merged=$(mktemp -d)
  trap 'rm -rf "$merged"' EXIT
  cp "$seeds"/* "$kept"/* "$merged"/ 2>/dev/null || true
  "$out/${name}_fuzz" -merge=1 -use_counters=0 -max_len=131072 -timeout=60 "$merged" "$out/corpus-$name"
  for file in "$merged"/*; do
    [ -e "$seeds/$(basename "$file")" ] || cp -n "$file" "$kept"/
  done
  exit 0
fi

"$out/${name}_fuzz" -max_total_time="$seconds" -max_len=131072 -timeout=10 \
  -artifact_prefix="$out/findings-$name/" "$out/corpus-$name" "$kept" "$seeds"
