#!/usr/bin/env bash
# What the package tests share: the check for their tools, the failure report, and the package
# built from the build tree with CPack into a scratch folder.

# shellcheck source=../require_tools.sh
source "$(dirname "${BASH_SOURCE[0]}")/../require_tools.sh"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# build_package BUILD_DIR WORK_DIR: builds the one .deb into WORK_DIR/package and sets `deb`.
build_package() {
  cpack --config "$1/CPackConfig.cmake" -G DEB -B "$2/package" >"$2/cpack.log" 2>&1 ||
    { cat "$2/cpack.log" >&2; fail "cpack did not build the package"; }
  local debs
  mapfile -t debs < <(find "$2/package" -maxdepth 1 -name '*.deb')
  [ "${#debs[@]}" -eq 1 ] || fail "expected one .deb, found ${#debs[@]}"
  deb=${debs[0]}
}
