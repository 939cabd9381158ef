#!/usr/bin/env bash
# Builds the Debian package from the build tree with CPack, checks what it holds and depends on,
# unpacks it into a scratch root (dpkg-deb -x), validates its desktop entry and AppStream file,
# and runs the X11 smoke test against the unpacked program: started by name through the link
# on the PATH, reading the data file installed beside its real executable.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR APP_ID
# Exit status 77 means a needed tool is missing and the test is skipped; that is decided before
# the first check, so a skip never hides checks that ran.
set -euo pipefail

build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
app_id=$3

# The package's tools, then those of the window check at the end (smoke_test.sh).
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli \
  Xvfb xdotool xclip xdpyinfo import timeout; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack did not build the package"; }
mapfile -t debs < <(find "$work/package" -maxdepth 1 -name '*.deb')
[ "${#debs[@]}" -eq 1 ] || fail "expected one .deb, found ${#debs[@]}"
deb=${debs[0]}
echo "package: $(basename "$deb")"

# Name, version and dependencies.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = random-quorvel ] || fail "package name $(field Package)"
[ "$(field Version)" = 1.00 ] || fail "package version $(field Version)"
depends=$(field Depends)
echo "depends: $depends"
for needed in libqt6core6 libqt6gui6 libqt6widgets6 fonts-inconsolata fonts-liberation; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

# Contents: every file under /usr, the program and its data file in one folder, a relative
# link on the PATH, the import tool, the desktop files; nothing from the tests or benchmarks.
dpkg-deb -c "$deb" >"$work/contents"
expected=(
  "./usr/lib/random-quorvel/random-quorvel"
  "./usr/lib/random-quorvel/fs10 Airports.txt"
  "./usr/bin/random-quorvel -> ../lib/random-quorvel/random-quorvel"
  "./usr/bin/random-quorvel-import"
  "./usr/share/applications/$app_id.desktop"
  "./usr/share/metainfo/$app_id.metainfo.xml"
  "./usr/share/icons/hicolor/scalable/apps/$app_id.svg"
  "./usr/share/doc/random-quorvel/copyright"
)
for size in 16 24 32 48 64 128 256; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for entry in "${expected[@]}"; do
  grep -qF -- " $entry" "$work/contents" || fail "the package lacks $entry"
done
sed -E 's/^([^ ]+ +){5}//' "$work/contents" >"$work/paths"
if grep -v '^\./usr/' "$work/paths" | grep -v '^\./$' >"$work/outside"; then
  fail "files outside /usr: $(cat "$work/outside")"
fi
if grep -E '_test|bench|fuzz|/usr/local/' "$work/paths" >"$work/stray"; then
  fail "files that do not belong in the package: $(cat "$work/stray")"
fi
echo "contents: $(wc -l <"$work/contents") entries as expected"

# The unpacked tree, as dpkg would install it under /.
root="$work/root"
dpkg-deb -x "$deb" "$root"
cmp "$root/usr/lib/random-quorvel/fs10 Airports.txt" "$source_dir/data/fs10 Airports.txt" ||
  fail "the installed data file is not the shipped one"
for size in 16 48 256; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is no PNG"
done
grep -qxF "Icon=$app_id" "$root/usr/share/applications/$app_id.desktop" ||
  fail "the desktop entry does not name the installed icon"
desktop-file-validate "$root/usr/share/applications/$app_id.desktop" >"$work/desktop.log" 2>&1 ||
  { cat "$work/desktop.log" >&2; fail "the desktop entry is not valid"; }
if [ -s "$work/desktop.log" ]; then
  cat "$work/desktop.log" >&2
  fail "desktop-file-validate has remarks"
fi
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "the AppStream file is not valid"

# Its tools were found above, so a skip (77) of the window check is a fault like any other.
status=0
"$source_dir/tests/smoke/smoke_test.sh" --installed "$root/usr/bin" "$work/installed.png" ||
  status=$?
[ "$status" -eq 0 ] || fail "the window check of the unpacked program ended with status $status"
echo "package test passed"
