#!/usr/bin/env bash
# Builds the Debian package from the build tree with CPack and runs lintian on it: any error or
# warning fails the test, and so does an informational tag that is not listed below with the
# reason why it stays.
# Usage: lintian_test.sh BUILD_DIR
# Exit status 77 means a needed tool is missing and the test is skipped.
set -euo pipefail

build=$(cd "$1" && pwd)
# shellcheck source=package_support.sh
source "$(dirname "$0")/package_support.sh"
require_tools lintian cpack dpkg-deb dpkg-shlibdeps

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build_package "$build" "$work"

lintian --fail-on none --info --display-info "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log" >&2; fail "lintian did not run to its end"; }
cat "$work/lintian.log"
if grep -E '^[EW]: ' "$work/lintian.log" >"$work/faults"; then
  fail "lintian reports $(wc -l <"$work/faults") errors and warnings"
fi

# Informational tags that stay, and why: each a pattern for the tag and what it names.
accepted=(
  # CPack strips the executables with a plain `strip`, which leaves the .comment section (the
  # compiler's version, some dozens of bytes); only Debian's own dh_strip removes it.
  '^binary-has-unneeded-section '
  # The program is compiled with -D_FORTIFY_SOURCE=2 like everything else, but the buffers it
  # hands to memcpy, fread or vsnprintf (the data of std::string and std::vector) have sizes the
  # compiler cannot see at the call, so none of its calls becomes a checked one. The import tool
  # has such calls and is not named.
  '^hardening-no-fortify-functions '
  # The import tool's country table holds the ISO 3166 name "Viet Nam", which is no misspelling
  # of "Name"; any other spelling report still fails.
  '^spelling-error-in-binary Nam Name '
  # The read-only copy of the shipped airports is data in the program's own format, whose files
  # end in ".txt" like the one the program reads; lintian takes any ".txt" outside
  # /usr/share/doc for documentation. Only this file is accepted.
  '^package-contains-documentation-outside-usr-share-doc \[usr/share/games/random-quorvel/shipped airports\.txt\]$'
)
unexplained=$(grep -E '^I: ' "$work/lintian.log" | sed -E 's/^I: [^ ]+ //' |
  grep -vE -f <(printf '%s\n' "${accepted[@]}") || true)
[ -z "$unexplained" ] || fail "informational tags without a reason here: $unexplained"
echo "lintian: no errors, no warnings, only the accepted informational tags"
