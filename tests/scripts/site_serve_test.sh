#!/usr/bin/env bash
# vrk-nfo site --serve hands out the site's four files, as they were when it started, and nothing
# else: not a link, a hidden file, a folder or any other file in DIR, nor a path that climbs out or
# is encoded; only to the Host names 127.0.0.1:PORT and localhost:PORT; every answer under the
# page's Content-Security-Policy and the other security headers; a Range header is ignored; slow
# clients, more than it has workers, keep no other client waiting past their deadline; a second
# server is refused the port. A copy of vrk-nfo runs beside stand-in page files (the real
# index.html, for its policy), so the test needs no emscripten.
set -euo pipefail
export LC_ALL=C
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/../.." && pwd)
source "$source/tests/scripts/site_session.sh"
[ -f "$build/VRK.NFO" ] || { echo "no VRK.NFO in $build"; exit 77; }

# vrk-nfo takes the page's files from web/site/ beside itself.
page=$work/bin/web/site
mkdir -p "$page"
cp "$build/vrk-nfo" "$work/bin/"
cp "$source/src/hosts/web/index.html" "$page/"
echo 'console.log("vrk-info.js");' >"$page/vrk-info.js"
head -c 200000 /dev/urandom >"$page/vrk-info.wasm"
cp "$build/VRK.NFO" "$work/VRK.NFO"

# DIR holds, beside the site, what a server of DIR would give away.
site=$work/site
mkdir -p "$site/folder"
ln -s / "$site/root"
echo secret >"$site/.secret"
echo notes >"$site/notes.txt"
echo inside >"$site/folder/inside.txt"
serve "$work/serve.log" "$work/bin/vrk-nfo" site "$work/VRK.NFO" -o "$site" --force --serve 0
url=http://127.0.0.1:$port
# The site changes after it is served: the server hands out what it wrote.
ln -sf /etc/passwd "$site/index.html"
echo changed >"$site/VRK.NFO"

# request [CURL OPTION]... PATH: the status, the size of what came, and its headers in $work/headers.
request() {
  local path=${*: -1}
  curl -s --path-as-is --max-time 10 -D "$work/headers" -o "$work/body" -w '%{http_code} %{size_download}' \
    "${@:1:$#-1}" "$url$path"
}

# raw TEXT: what the server answers to TEXT (printf's format), sent as it is, without CRs.
raw() {
  local reply
  exec {connection}<>"/dev/tcp/127.0.0.1/$port"
  # shellcheck disable=SC2059
  printf "$1" >&"$connection"
  reply=$(timeout 10 cat <&"$connection" | tr -d '\r')
  exec {connection}<&-
  echo "$reply"
}

# Every answer's security headers, with the policy of the page's meta tag.
policy=$(sed -n 's/.*<meta http-equiv="Content-Security-Policy" content="\([^"]*\)">.*/\1/p' "$page/index.html")
[ -n "$policy" ] || fail "no policy in index.html"
security_headers() {
  for header in "Content-Security-Policy: $policy; frame-ancestors 'none'" "X-Content-Type-Options: nosniff" \
    "Referrer-Policy: no-referrer" "X-Frame-Options: DENY"; do
    tr -d '\r' <"$work/headers" | grep -qixF "$header" || fail "$1 lacks '$header'"
  done
}

# The four files, from memory, each with its type.
while read -r path file type; do
  size=$(stat -c %s "$file")
  for method in HEAD GET; do
    if [ "$method" = HEAD ]; then
      answer=$(request -I "$path") expected="200 0"
    else
      answer=$(request "$path") expected="200 $size"
    fi
    [ "$answer" = "$expected" ] || fail "$method $path: $answer, $(cat "$work/headers")"
    tr -d '\r' <"$work/headers" | grep -qixF "Content-Type: $type" || fail "$path is not $type"
    tr -d '\r' <"$work/headers" | grep -qixF "Content-Length: $size" || fail "$method $path: not $size bytes"
    security_headers "$method $path"
  done
  cmp -s "$file" "$work/body" || fail "$path is not $file"
done <<EOF
/ $page/index.html text/html; charset=utf-8
/index.html $page/index.html text/html; charset=utf-8
/vrk-info.js $page/vrk-info.js text/javascript; charset=utf-8
/vrk-info.wasm $page/vrk-info.wasm application/wasm
/VRK.NFO $work/VRK.NFO application/octet-stream
EOF
[ "$(request -H "Host: localhost:$port" /)" = "200 $(stat -c %s "$page/index.html")" ] || fail "Host localhost:$port"

# Anything else is not found, with no content.
for path in /root/etc/passwd /root/ /.secret /notes.txt /folder/inside.txt /folder/ /folder /../etc/passwd \
  /%2e%2e/%2e%2e/etc/passwd /..%2f..%2fetc%2fpasswd /%2fetc%2fpasswd //index.html /index.html/ /./index.html \
  /index.html%00 /vrk.nfo /VRK.NFO.part /web/site/index.html /favicon.ico; do
  [ "$(request "$path")" = "404 0" ] || fail "GET $path: $(request "$path")"
  security_headers "GET $path"
done
[ "$(request --request-target "$url/index.html" /)" = "404 0" ] || fail "an absolute target is served"

# Only to this server's names: a foreign Host (DNS rebinding), none, or two get 421 and no content.
for host in "Host: example.com" "Host: 127.0.0.1" "Host: localhost" "Host: 127.0.0.1:$((port ^ 1))" \
  "Host: localhost.:$port" "Host: 127.0.0.1:$port.example.com" "Host:"; do
  [ "$(request -H "$host" /)" = "421 0" ] || fail "'$host' is answered: $(request -H "$host" /)"
  security_headers "'$host'"
done
[ "$(request -0 -H "Host:" /)" = "421 0" ] || fail "HTTP/1.0 without a Host is answered"
[ "$(raw "GET / HTTP/1.1\r\nHost: 127.0.0.1:$port\r\nHost: example.com\r\n\r\n" | head -n 1)" = \
  "HTTP/1.1 421 Misdirected Request" ] || fail "two Hosts are answered"

# Other methods: 405, with the methods it takes.
for method in POST PUT DELETE OPTIONS PATCH; do
  [ "$(request -X "$method" --data-binary @"$work/VRK.NFO" /)" = "405 0" ] || fail "$method is answered"
  tr -d '\r' <"$work/headers" | grep -qixF "Allow: GET, HEAD" || fail "$method: no Allow"
done

# A connection carries one request: what follows a refused request's body, or a first request,
# is never read as one.
smuggled="GET /vrk-info.js HTTP/1.1\r\nHost: 127.0.0.1:$port\r\n\r\n"
for first in "POST / HTTP/1.1\r\nHost: 127.0.0.1:$port\r\nContent-Length: $(printf '%b' "$smuggled" | wc -c)\r\n\r\n" \
  "GET / HTTP/1.1\r\nHost: 127.0.0.1:$port\r\n\r\n"; do
  [ "$(raw "$first$smuggled" | grep -c '^HTTP/')" = 1 ] || fail "two answers on one connection"
done

# A Range header is ignored: one range, or two thousand, give the whole file once.
wasm_size=$(stat -c %s "$page/vrk-info.wasm")
ranges=$(printf '0-,%.0s' $(seq 2000))
for range in 0-9 "${ranges%,}"; do
  [ "$(request -H "Range: bytes=$range" /vrk-info.wasm)" = "200 $wasm_size" ] ||
    fail "Range: bytes=${range:0:20}...: $(head -n 1 "$work/headers")"
done

# Slow clients, more than the server has workers, each sending a byte a second: each is cut off at
# its deadline, and a client beside them gets its answer once the first of them are.
slow=()
for _ in $(seq 24); do
  # shellcheck disable=SC2016
  timeout 30 bash -c 'exec 3<>"/dev/tcp/127.0.0.1/$1"; while printf G >&3; do sleep 1; done' _ "$port" \
    2>/dev/null &
  slow+=($!)
done
sleep 1
[ "$(request --max-time 20 /VRK.NFO)" = "200 $(stat -c %s "$work/VRK.NFO")" ] || fail "a client beside slow ones got no answer"
for client in "${slow[@]}"; do
  status=0
  wait "$client" || status=$?
  [ "$status" != 124 ] || fail "a slow client was not cut off"
done

# The port is its own: a second server is refused it.
status=0
"$work/bin/vrk-nfo" site "$work/VRK.NFO" -o "$work/second" --serve "$port" >"$work/second.log" 2>&1 || status=$?
if [ "$status" != 1 ] || ! grep -q "cannot listen on 127.0.0.1:$port" "$work/second.log"; then
  fail "a second server on port $port: status $status, $(cat "$work/second.log")"
fi
kill -0 "$server_group" || fail "the server ended"
echo "site --serve: the four files to its own names, under the page's policy; nothing else, slow clients cut off"
