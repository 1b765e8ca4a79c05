#!/usr/bin/env bash
# The Debian package, as a user gets it: cpack makes vrk-info_<version>_amd64.deb from the build,
# lintian finds no error in it, its files and dependencies are what the viewer needs, and apt
# installs it into a clean Debian 12 root, where the viewer shows the installed page from any
# directory, vrk-nfo passes the installed data file, and (when the build made the web page) the
# site vrk-nfo makes there shows in headless Chromium what its preview shows. The clean root comes
# from debootstrap once and is kept as a tarball in $VRK_ROOT_CACHE (default
# /var/cache/vrk-info-tests), with apt's package lists and the packages it downloads for it, so
# that later runs need no network.
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$(dirname "$0")/../.." && pwd)
cache=${VRK_ROOT_CACHE:-/var/cache/vrk-info-tests}
source "$source/tests/scripts/site_session.sh"

[ "$(id -u)" -eq 0 ] || { echo "skipped: installing into a chroot needs root"; exit 77; }
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
[ "$prefix" = /usr ] ||
  { echo "skipped: a Debian package needs a build configured with -DCMAKE_INSTALL_PREFIX=/usr"; exit 77; }

root=$work/root
cleanup() {
  stop_serving
  umount "$root/proc" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The package.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log") ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb=$work/package/vrk-info_${version}_amd64.deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work/package")"

dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' >"$work/files"
for file in /usr/bin/vrk-info /usr/bin/vrk-nfo /usr/share/vrk-info/VRK.NFO \
  /usr/share/man/man6/vrk-info.6.gz /usr/share/man/man1/vrk-nfo.1.gz \
  /usr/share/applications/vrk-info.desktop /usr/share/icons/hicolor/48x48/apps/vrk-info.png \
  /usr/share/icons/hicolor/128x128/apps/vrk-info.png /usr/share/icons/hicolor/256x256/apps/vrk-info.png \
  /usr/share/doc/vrk-info/copyright /usr/share/doc/vrk-info/changelog.gz /usr/share/doc/vrk-info/README.md \
  /usr/share/metainfo/org.example.vrk_info.metainfo.xml \
  /usr/share/bash-completion/completions/vrk-info /usr/share/bash-completion/completions/vrk-nfo; do
  grep -qx "$file" "$work/files" || fail "$file is not in the package"
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libsdl2-2.0-0 libchafa0 libpng16-16 libgif7 zlib1g; do
  [[ "$depends" == *"$library "* || "$depends" == *"$library," || "$depends" == *"$library" ]] ||
    fail "Depends lacks $library: $depends"
done
web=false
if [ -f "$build/web/site/vrk-info.wasm" ]; then
  web=true
  for file in index.html vrk-info.js vrk-info.wasm; do
    grep -qx "/usr/share/vrk-info/web/$file" "$work/files" || fail "the web page's $file is not in the package"
  done
fi
[ "$(dpkg-deb -f "$deb" Section)" = misc ] || fail "no section"
mkdir "$work/contents" && dpkg-deb -x "$deb" "$work/contents"
desktop-file-validate "$work/contents/usr/share/applications/vrk-info.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$work/contents/usr/share/metainfo/org.example.vrk_info.metainfo.xml" \
  >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log"; fail "AppStream metainfo"; }
lintian --fail-on error --suppress-tags-from-file /dev/null "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian reports errors"; }

# A clean Debian 12.
mkdir -p "$cache/archives" "$root"
if [ ! -f "$cache/bookworm-minbase.tar" ]; then
  mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Codename: bookworm' 2>/dev/null | grep -v security | head -n 1)
  debootstrap --variant=minbase bookworm "$work/fresh" "${mirror:-http://deb.debian.org/debian/}" \
    >"$work/debootstrap.log" 2>&1 || { tail -n 20 "$work/debootstrap.log"; fail "debootstrap"; }
  tar -C "$work/fresh" -cf "$cache/bookworm-minbase.tar.part" . && mv "$cache/bookworm-minbase.tar.part" "$cache/bookworm-minbase.tar"
  rm -rf "$work/fresh"
fi
tar -C "$root" -xf "$cache/bookworm-minbase.tar"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
cp "$cache"/archives/*.deb "$root/var/cache/apt/archives/" 2>/dev/null || true
[ -d "$cache/lists" ] && cp -a "$cache/lists/." "$root/var/lib/apt/lists/"
cp "$deb" "$root/tmp/"
root_command=(chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root)
in_root() { "${root_command[@]}" "$@"; }
if ! in_root apt-get install -y --no-install-recommends "/tmp/$(basename "$deb")" >"$work/apt.log" 2>&1; then
  in_root apt-get update >>"$work/apt.log" 2>&1 || true
  in_root apt-get install -y --no-install-recommends "/tmp/$(basename "$deb")" >>"$work/apt.log" 2>&1 ||
    { tail -n 30 "$work/apt.log"; fail "apt install"; }
fi
cp "$root"/var/cache/apt/archives/*.deb "$cache/archives/" 2>/dev/null || true
rm -rf "$cache/lists" && cp -a "$root/var/lib/apt/lists" "$cache/lists"
rm -f "$cache/archives/$(basename "$deb")"

# From a directory without a data file, the installed page; the same screen as the build shows.
mkdir -p "$root/home/somewhere" "$work/built"
in_root sh -c 'cd /home/somewhere && vrk-info --host=headless --keys=down --screenshot=/tmp/installed.png' ||
  fail "vrk-info in the root"
cp "$build/VRK.NFO" "$work/built/"
(cd "$work/built" && "$build/vrk-info" --host=headless --keys=down --screenshot="$work/built.png")
cmp -s "$root/tmp/installed.png" "$work/built.png" || fail "the installed page differs from the build's"
in_root vrk-nfo check /usr/share/vrk-info/VRK.NFO >/dev/null || fail "vrk-nfo check"
[ "$(in_root vrk-info --version)" = "vrk-info $version" ] || fail "vrk-info --version"
[ "$(in_root vrk-nfo --version)" = "vrk-nfo $version" ] || fail "vrk-nfo --version"
in_root test -s /usr/share/doc/vrk-info/changelog.gz || fail "no changelog"

# The three commands from a picture to a page, with the installed programs; Chromium runs outside
# the root, on the site that the root's vrk-nfo serves on 127.0.0.1.
if $web && [ -d "$source/tests/web/node_modules/puppeteer-core" ]; then
  cp "$source/docs/pictures/rocket.jpg" "$root/tmp/"
  in_root sh -c 'cd /tmp && vrk-nfo extract /usr/share/vrk-info/VRK.NFO --font font.psf &&
    vrk-nfo build --font font.psf --logo rocket.jpg --fit=cover -o VRK.NFO &&
    vrk-nfo preview VRK.NFO -o preview.png' \
    >"$work/nfo.log" 2>&1 || { cat "$work/nfo.log"; fail "vrk-nfo build and preview in the root"; }
  serve "$work/serve.log" "${root_command[@]}" vrk-nfo site /tmp/VRK.NFO -o /tmp/site --serve 0
  node "$source/tests/web/site.mjs" "http://127.0.0.1:$port/" "$root/tmp/preview.png" ||
    fail "the installed site is not its preview"
  stop_serving
elif ! $web; then
  in_root vrk-nfo site /usr/share/vrk-info/VRK.NFO -o /tmp/site 2>"$work/site.log" && fail "site without a page"
  grep -q 'built without emscripten' "$work/site.log" || fail "site does not say what is missing"
fi
echo "package: $(basename "$deb") builds, passes lintian and installs on Debian 12"
grep -E '^[WE]:' "$work/lintian.log" || true
