# shellcheck shell=bash
# Shared by the tests that serve a site: serve runs a `vrk-nfo site ... --serve 0` command in a
# process group of its own (setsid, so that every process it starts is in it) and waits for the
# port it names; stop_serving ends that whole group, as the exit trap set here does, which also
# removes the test's folder, work.

server_group=""
port=""
work=$(mktemp -d)
trap 'stop_serving; rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

# serve LOG COMMAND...: sets port, or fails with what COMMAND said.
serve() {
  local log=$1
  shift
  : >"$log"
  setsid "$@" >"$log" 2>&1 &
  server_group=$!
  port=""
  for _ in $(seq 100); do
    port=$(sed -n 's|^serving it at http://127\.0\.0\.1:\([0-9]\{1,5\}\)/ (Ctrl-C stops)$|\1|p' "$log")
    [ -n "$port" ] && return 0
    kill -0 "$server_group" 2>/dev/null || break
    sleep 0.1
  done
  echo "FAIL: $* serves nothing: $(cat "$log")"
  exit 1
}

stop_serving() {
  [ -n "$server_group" ] || return 0
  # Before setsid has made the group, the process is alone.
  kill -- -"$server_group" 2>/dev/null || kill "$server_group" 2>/dev/null || true
  wait "$server_group" 2>/dev/null || true
  server_group=""
}
