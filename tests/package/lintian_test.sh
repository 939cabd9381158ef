#!/usr/bin/env bash
# Builds the Debian package from the build tree with CPack and runs lintian on it: any error or
# warning fails the test, and so does an informational tag that is not listed below with the
# reason why it stays.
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

# Informational tags that stay, and why.
accepted=(
  # CPack strips the executables with a plain `strip`, which leaves the .comment section (the
  # compiler's version, some dozens of bytes); only Debian's own dh_strip removes it.
  binary-has-unneeded-section
  # The program is compiled with -D_FORTIFY_SOURCE=2 like everything else, but the buffers it
  # hands to memcpy, fread or vsnprintf (the data of std::string and std::vector) have sizes the
  # compiler cannot see at the call, so none of its calls becomes a checked one. The import tool
  # has such calls and is not named.
  hardening-no-fortify-functions
)
unexplained=$(grep -E '^I: ' "$work/lintian.log" | awk '{ print $3 }' | sort -u |
  grep -vxF -f <(printf '%s\n' "${accepted[@]}") || true)
[ -z "$unexplained" ] || fail "informational tags without a reason here: $unexplained"
echo "lintian: no errors, no warnings, only the accepted informational tags"
