#!/usr/bin/env bash
# Installs the Debian packages the project needs when any is missing. Usage: scripts/setup.sh
# [LIST]...: LIST is a folder of scripts/packages.d/ ("build": building and running; "web": building
# the web page; "test": the tests, benchmarks, fuzzing and measurements); without one, every list. Safe to run again: it
# does nothing when everything is there.
set -euo pipefail
cd "$(dirname "$0")/.."

lists=()
if (($#)); then
  for list in "$@"; do
    [ -d "scripts/packages.d/$list" ] || { echo "setup: no package list '$list'" >&2; exit 64; }
    lists+=("scripts/packages.d/$list"/*.txt)
  done
else
  mapfile -t lists < <(find scripts/packages.d -name '*.txt' | sort)
fi

mapfile -t wanted < <(cat "${lists[@]}" | sed 's/#.*//' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq "${missing[@]}"
fi

# npm comes with NodeSource's nodejs, and conflicts with it as a package; Debian's nodejs needs it.
if printf '%s\n' "${wanted[@]}" | grep -qx nodejs && ! command -v npm >/dev/null; then
  echo "setup: installing npm"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq npm
fi
