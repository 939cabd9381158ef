#!/usr/bin/env bash
# Runs a Windows test program under Wine on a private Xvfb display, with Qt's Windows platform,
# and exits with its exit status: the window's test suites run as they would on Windows.
# Wine hands none of the host's QT_ variables to a Windows program, so the caller's (such as
# QT_SCALE_FACTOR) are put into the user's environment in Wine's registry for the run, where
# Windows programs read them, and taken out again afterwards.
# Usage: on_display.sh LAUNCHER PROGRAM [ARGUMENTS...]
# Exit status 77 means a needed tool is missing and the test is skipped.
set -euo pipefail
launcher=$1
shift

# shellcheck source=wine_session.sh
source "$(dirname "$0")/wine_session.sh"
require_tools Xvfb xdpyinfo timeout

wine_start_display

# The QT_ values in the registry's user environment, left there by this script's earlier runs.
registry_qt_names() {
  "$launcher" reg query 'HKCU\Environment' 2>/dev/null | tr -d '\r' |
    awk '$1 ~ /^QT_/ && $2 ~ /^REG_/ { print $1 }'
}
clear_registry_qt() {
  local name
  for name in $(registry_qt_names); do
    "$launcher" reg delete 'HKCU\Environment' /v "$name" /f >/dev/null 2>&1 || true
  done
}
clear_registry_qt
export QT_QPA_PLATFORM=windows
while IFS='=' read -r name value; do
  "$launcher" reg add 'HKCU\Environment' /v "$name" /d "$value" /f >/dev/null ||
    fail "cannot hand $name to the Windows program"
done < <(env | grep '^QT_[A-Z_]*=')

status=0
"$launcher" "$@" || status=$?
clear_registry_qt
exit "$status"
