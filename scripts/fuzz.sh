#!/usr/bin/env bash
# Builds the fuzz target NAME (fuzz/NAME_fuzz.cpp) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, and runs it for SECONDS (default 60) on one core,
# starting from the real files in fuzz/seeds/NAME. NAME "all" runs every target in turn.
# The corpus grows in build-fuzz/corpus-NAME; findings land in build-fuzz/findings-NAME.
set -euo pipefail
cd "$(dirname "$0")/.."
name=${1:?usage: scripts/fuzz.sh NAME|all [SECONDS]}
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
# Absolute paths: some targets work in a scratch directory of their own.
out=$PWD/build-fuzz
mkdir -p "$out/corpus-$name" "$out/findings-$name"
"$out/${name}_fuzz" -max_total_time="$seconds" -max_len=131072 -timeout=10 \
  -artifact_prefix="$out/findings-$name/" "$out/corpus-$name" "$PWD/fuzz/seeds/$name"
