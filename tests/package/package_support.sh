#!/usr/bin/env bash
# What the package tests share: the check for their tools, the failure report, and the package
# built from the build tree with CPack into a scratch folder.

# Exit status 77 (skipped) when one of the tools is missing; called before the first check, so a
# skip never hides checks that ran.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "skipped: $tool is not installed"
      exit 77
    fi
  done
}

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
