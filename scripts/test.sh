#!/usr/bin/env bash
# Sets up, builds and runs every test: once as built for users, once more with AddressSanitizer
# and UndefinedBehaviorSanitizer, where any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build test
# Configured for /usr, as a Debian package is: the package test makes one from this build.
scripts/build.sh -DVRK_TESTS=ON -DVRK_BENCHMARKS=ON -DCMAKE_INSTALL_PREFIX=/usr
# The web page too, and the npm packages of its tests in the browser (tests/web).
scripts/web.sh
# Installed again only when their lock file changed since the last install.
if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.installed-lock; then
  npm ci --prefix tests/web --no-audit --no-fund
  cp tests/web/package-lock.json tests/web/node_modules/.installed-lock
fi
ctest --test-dir build --output-on-failure -j2
# The package, built twice from the commit in two directories, must be the same byte for byte.
scripts/reproducible.sh

# -O1, as the sanitizers' authors advise: at -O0 every std::fill runs byte by byte through the
# checks, and the key storm alone took half a minute.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DVRK_WERROR=ON -DVRK_TESTS=ON -DVRK_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j2
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j2
