#!/usr/bin/env bash
# Builds the Debian package twice from the committed sources (HEAD), in two different directories
# and at two different times, and checks that the two .deb files are the same byte for byte; where
# they differ, diffoscope shows how. Time stamps come from SOURCE_DATE_EPOCH, the commit's time, and
# the build directories are mapped out of the binaries, as Debian's own package builds do.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build web
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Builds the package in $work/$1 and prints its path.
build_package() {
  local dir=$work/$1
  mkdir -p "$dir/source"
  git archive HEAD | tar -x -C "$dir/source"
  cmake -S "$dir/source" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$dir=." >"$dir/build.log" 2>&1 &&
    cmake --build "$dir/build" -j2 >>"$dir/build.log" 2>&1 &&
    (cd "$dir/build" && cpack -G DEB) >>"$dir/build.log" 2>&1 ||
    { tail -n 30 "$dir/build.log" >&2; exit 1; }
  ls "$dir"/build/vrk-info_*.deb
}

started=$(date +%s)
first=$(build_package first)
second=$(build_package second-elsewhere)
if cmp -s "$first" "$second"; then
  echo "reproducible: $(basename "$first") is the same from both builds ($(($(date +%s) - started)) s)"
else
  # Only needed when the builds differ; without its recommendations (hundreds of comparers for
  # formats a .deb does not hold), which is why no package list names it.
  command -v diffoscope >/dev/null ||
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends diffoscope-minimal
  diffoscope "$first" "$second" || true
  echo "reproducible: FAIL: the two builds of $(basename "$first") differ"
  exit 1
fi
