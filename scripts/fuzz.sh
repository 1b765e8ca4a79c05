#!/usr/bin/env bash
# Builds the fuzz target NAME (fuzz/NAME.cpp) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, and runs it for SECONDS (default 60) on one core.
# The corpus grows in build-fuzz/corpus-NAME; findings land in build-fuzz/findings-NAME.
set -euo pipefail
cd "$(dirname "$0")/.."
name=${1:?usage: scripts/fuzz.sh NAME [SECONDS]}
seconds=${2:-60}
scripts/setup.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVRK_FUZZ=ON >/dev/null
cmake --build build-fuzz -j2 --target "$name"
# Absolute paths: the target works in a scratch directory of its own.
out=$PWD/build-fuzz
mkdir -p "$out/corpus-$name" "$out/findings-$name"
exec "$out/$name" -max_total_time="$seconds" -max_len=131072 -timeout=10 \
  -artifact_prefix="$out/findings-$name/" "$out/corpus-$name" "$PWD/fuzz/seeds"
