# SPDX-License-Identifier: GPL-2.0-or-later
# The skip rule of the shell tests, sourced by their shared steps: exit status 77 (the test is
# skipped) when one of the named tools is missing. Called before the first check, so a skip never
# hides checks that ran.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "skipped: $tool is not installed"
      exit 77
    fi
  done
}
