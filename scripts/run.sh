#!/usr/bin/env bash
# Sets up, builds, and shows the info page from the default data file (build/VRK.NFO).
# Arguments go to vrk-info, for instance --host=terminal or --scale=2.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
cd build
exec ./vrk-info "$@"
