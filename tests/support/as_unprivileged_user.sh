#!/usr/bin/env bash
# Runs a test program as the unprivileged user "nobody", for the cases that only mean something
# when file permissions apply (root reads every file). Exit status 77 (skipped) when this runs
# unprivileged already, where the plain test run covers those cases, or when "nobody" cannot
# reach the program.
# Usage: as_unprivileged_user.sh PROGRAM [ARGUMENT...]
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: not root, so the plain test run checks permissions itself"
  exit 77
fi
if ! command -v runuser >/dev/null 2>&1 || ! runuser -u nobody -- test -x "$1"; then
  echo "skipped: user nobody cannot run $1"
  exit 77
fi
exec runuser -u nobody -- "$@"
