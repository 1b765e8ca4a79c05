#!/usr/bin/env bash
# Every option that writes a file, against every kind of target: standard output (-), a new file,
# a 0600 file, a link to a file, a 250-character name, /dev/stdout on a pipe (also for another
# user), /dev/null, /dev/full, a FIFO with a reader, a directory, a link to nothing, a name under
# /dev, a read-only directory and a file size limit; each run's status and what it leaves on disk
# (content, mode, no temporaries). Then vrk-nfo site (whole or not at all), standard output on
# /dev/full, and the trace of a refused command line. Runs in a mount namespace of its own with a
# tmpfs on /dev holding null, full and a stdout link, so the real /dev is never touched; skipped
# (77) where that is not permitted.
set -euo pipefail
export LC_ALL=C
if [ -z "${VRK_OUTPUTS_NAMESPACE:-}" ]; then
  unshare -m true 2>/dev/null || { echo "unshare -m is not permitted"; exit 77; }
  VRK_OUTPUTS_NAMESPACE=1 exec unshare -m bash "$0" "$@"
fi
mount -t tmpfs -o mode=755 vrk-dev /dev
mknod -m 666 /dev/null c 1 3
mknod -m 666 /dev/full c 1 7
ln -s /proc/self/fd/1 /dev/stdout

build=$(cd "$1" && pwd)
font=/usr/share/consolefonts/default8x16.psf.gz
[ -f "$font" ] || { echo "no $font"; exit 77; }
umask 022
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups --)

# The viewer opens its data file for writing too: a copy that the other user owns.
data=$work/data
mkdir "$data"
cp "$build/VRK.NFO" "$data/"
chown -R 65534:65534 "$data"
"$build/vrk-nfo" extract "$data/VRK.NFO" --logo "$work/logo.png"
viewer="$build/vrk-info --dir=$data --host=headless --keys=down"
nfo=$build/vrk-nfo
# Each writer is a command with OUT where its output goes.
writers=(
  "$viewer --screenshot=OUT"
  "$viewer --text=OUT"
  "$viewer --trace=OUT"
  "$nfo build --font $font --logo $work/logo.png -o OUT"
  "$nfo extract $data/VRK.NFO --logo OUT"
  "$nfo extract $data/VRK.NFO --font OUT"
  "$nfo preview $data/VRK.NFO -o OUT"
  "$nfo preview $data/VRK.NFO --text=OUT"
)

# Runs writer $1 with its output at $2, after the words of a launcher ($3..., such as the other
# user's setpriv): the status in $status, standard output in $work/out, standard error in
# $work/err.
run() {
  local command=${writers[$1]//OUT/$2}
  shift 2
  status=0
  # shellcheck disable=SC2086
  "$@" $command >"$work/out" 2>"$work/err" || status=$?
}
# The same with standard output on a pipe, read into $work/out.
run_piped() {
  local command=${writers[$1]//OUT/$2}
  shift 2
  # shellcheck disable=SC2086
  status=$({ "$@" $command 2>"$work/err"; echo $? >"$work/status"; } | cat >"$work/out"; cat "$work/status")
}
# Runs a command under a file size limit of 0, which binds root too, with standard error on a
# pipe: the status in $status, standard error in $work/err.
limited() {
  status=$({ (ulimit -f 0; exec "$@" >/dev/null 2>&3); echo $? >"$work/status"; } 3>&1 | cat >"$work/err"; cat "$work/status")
}

expect() { # expect WHAT STATUS [FILE CONTENT_FILE [MODE]]
  local what=$1 want=$2
  [ "$status" = "$want" ] || { fail "$what: status $status, expected $want: $(cat "$work/err")"; return; }
  [ $# -lt 4 ] || cmp -s "$3" "$4" || fail "$what: $3 is not the output"
  [ $# -lt 5 ] || [ "$(stat -c %a "$3")" = "$5" ] || fail "$what: mode $(stat -c %a "$3"), expected $5"
}
says() { grep -q -- "$1" "$work/err" || fail "$2: standard error does not say '$1': $(cat "$work/err")"; }

for i in "${!writers[@]}"; do
  name="writer $i (${writers[$i]//$work/W})"
  t=$work/t$i
  mkdir "$t"
  reference=$work/reference$i
  run "$i" "$reference"
  expect "$name, a new file" 0 "$reference" "$reference" 644

  run "$i" -
  expect "$name, -" 0 "$work/out" "$reference"
  echo old >"$t/private" && chmod 600 "$t/private"
  run "$i" "$t/private"
  expect "$name, a 0600 file" 0 "$t/private" "$reference" 600
  echo old >"$t/file" && ln -s file "$t/link"
  run "$i" "$t/link"
  expect "$name, a link to a file" 0 "$t/file" "$reference"
  [ -L "$t/link" ] || fail "$name: the link is no longer a link"
  long=$t/$(printf 'n%.0s' {1..250})
  run "$i" "$long"
  expect "$name, a 250-character name" 0 "$long" "$reference"

  run_piped "$i" /dev/stdout
  expect "$name, /dev/stdout on a pipe" 0 "$work/out" "$reference"
  run_piped "$i" /dev/stdout "${nobody[@]}"
  expect "$name, /dev/stdout on a pipe of another user" 0 "$work/out" "$reference"
  [ -L /dev/stdout ] || fail "$name: /dev/stdout is no longer a link"
  run "$i" /dev/null
  expect "$name, /dev/null" 0
  [ "$(stat -c %F:%t,%T /dev/null)" = "character special file:1,3" ] || fail "$name: /dev/null replaced"
  run "$i" /dev/full
  expect "$name, /dev/full" 73
  says "No space left on device" "$name, /dev/full"
  mkfifo "$t/fifo"
  cat "$t/fifo" >"$t/from-fifo" &
  run "$i" "$t/fifo"
  wait $!
  expect "$name, a FIFO with a reader" 0 "$t/from-fifo" "$reference"
  [ -p "$t/fifo" ] || fail "$name: the FIFO is no longer one"

  mkdir "$t/directory"
  run "$i" "$t/directory"
  expect "$name, a directory" 73
  says "it is a directory" "$name, a directory"
  ln -s nowhere "$t/dangling"
  run "$i" "$t/dangling"
  expect "$name, a link to nothing" 73
  run "$i" /dev/created
  expect "$name, a new name under /dev" 73
  mkdir -m 555 "$t/read-only"
  run "$i" "$t/read-only/out" "${nobody[@]}"
  expect "$name, a read-only directory" 73
  says "Permission denied" "$name, a read-only directory"
  [ -z "$(ls -A "$t/read-only")" ] || fail "$name: something was left in the read-only directory"
  echo old >"$t/limited"
  # shellcheck disable=SC2086
  limited ${writers[$i]//OUT/$t/limited}
  expect "$name, ulimit -f" 73
  [ "$(cat "$t/limited")" = old ] || fail "$name, ulimit -f: the old file is lost"

  leftovers=$(find "$t" /dev -maxdepth 1 -name '.vrk-*')
  [ -z "$leftovers" ] || fail "$name: temporaries left: $leftovers"
  [ "$(ls -A /dev | paste -sd ' ')" = "full null stdout" ] || fail "$name: /dev holds $(ls -A /dev)"
done

# A site is written whole or not at all, and a directory made for a site that failed is gone again.
tool=$work/tool
mkdir -p "$tool/web/site"
cp "$nfo" "$tool/"
for page in index.html vrk-info.js vrk-info.wasm; do echo "$page" >"$tool/web/site/$page"; done
site() { "$tool/vrk-nfo" site "$data/VRK.NFO" "$@"; }
limited "$tool/vrk-nfo" site "$data/VRK.NFO" -o "$work/site/inner"
expect "site, ulimit -f" 73
[ ! -e "$work/site" ] || fail "site, ulimit -f: left $(find "$work/site")"
mkdir "$work/empty"
limited "$tool/vrk-nfo" site "$data/VRK.NFO" -o "$work/empty"
expect "site into an empty directory, ulimit -f" 73
[ -z "$(ls -A "$work/empty")" ] || fail "site, ulimit -f: left $(ls -A "$work/empty")"
status=0
site -o "$work/site/inner" >"$work/out" 2>"$work/err" || status=$?
expect "site after a failed one" 0 "$work/site/inner/VRK.NFO" "$data/VRK.NFO"
[ "$(ls -A "$work/site/inner" | paste -sd ' ')" = "VRK.NFO index.html vrk-info.js vrk-info.wasm" ] ||
  fail "site: $(ls -A "$work/site/inner")"
status=0
site -o /dev/site >"$work/out" 2>"$work/err" || status=$?
expect "site under /dev" 73
[ ! -e /dev/site ] || fail "site under /dev left /dev/site"

# Standard output that cannot be written ends 73, with a line that says so.
commands=(
  "$build/vrk-info --help"
  "$build/vrk-info --version"
  "$viewer --text=-"
  "$nfo --help"
  "$nfo --version"
  "$nfo check $data/VRK.NFO"
  "$nfo build --font $font --logo $work/logo.png -o $work/built.nfo"
  "$tool/vrk-nfo site $data/VRK.NFO -o $work/site-full"
)
for command in "${commands[@]}"; do
  status=0
  $command >/dev/full 2>"$work/err" || status=$?
  expect "${command//$work/W} >/dev/full" 73
  says "standard output" "${command//$work/W} >/dev/full"
done

# The trace is opened only for a command line that is accepted, and reports a failed write.
echo old >"$work/trace"
status=0
$viewer --keys=warp --trace="$work/trace" 2>"$work/err" || status=$?
expect "--trace with a wrong --keys" 64
[ "$(cat "$work/trace")" = old ] || fail "a refused command line touched the trace"

if [ "$failures" -ne 0 ]; then
  echo "outputs: $failures failed"
  exit 1
fi
echo "outputs: every writer against every target, site, standard output and the trace"
