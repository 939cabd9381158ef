#!/usr/bin/env bash
# Builds the Debian package from the build tree with CPack and runs lintian on it: any error or
# warning fails the test; informational tags are shown.
# Usage: lintian_test.sh BUILD_DIR
# Exit status 77 means a needed tool is missing and the test is skipped.
set -euo pipefail

build=$(cd "$1" && pwd)
for tool in lintian cpack dpkg-deb dpkg-shlibdeps; do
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

lintian --fail-on none --info --display-info "${debs[0]}" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log" >&2; fail "lintian did not run to its end"; }
cat "$work/lintian.log"
if grep -E '^[EW]: ' "$work/lintian.log" >"$work/faults"; then
  fail "lintian reports $(wc -l <"$work/faults") errors and warnings"
fi
echo "lintian: no errors, no warnings"
