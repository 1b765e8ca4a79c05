#!/usr/bin/env bash
# Installs what building and running need, then configures and builds the viewer, the tools and
# the default data file in build/, with warnings as errors. Arguments go to cmake's configure
# step, for instance -DVRK_TESTS=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVRK_WERROR=ON "$@" >/dev/null
cmake --build build -j2
