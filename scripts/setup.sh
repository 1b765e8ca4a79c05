#!/usr/bin/env bash
# Installs the Debian packages the project needs (listed in scripts/packages.d/*.txt) when any is
# missing. Safe to run again: it does nothing when everything is there.
set -euo pipefail
cd "$(dirname "$0")/.."

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

mapfile -t wanted < <(cat scripts/packages.d/*.txt | sed 's/#.*//' | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq "${missing[@]}"
fi

# npm comes with NodeSource's nodejs, and conflicts with it as a package; Debian's nodejs needs it.
if ! command -v npm >/dev/null; then
  echo "setup: installing npm"
  $sudo apt-get install -y -qq npm
fi
