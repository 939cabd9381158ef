#!/usr/bin/env bash
# Runs a Windows test program under Wine on a private Xvfb display, with Qt's Windows platform,
# and exits with its exit status: the window's test suites run as they would on Windows.
# Usage: on_display.sh LAUNCHER PROGRAM [ARGUMENTS...]
# Exit status 77 means a needed tool is missing and the test is skipped.
set -euo pipefail
launcher=$1
shift

# shellcheck source=wine_session.sh
source "$(dirname "$0")/wine_session.sh"
require_tools Xvfb xdpyinfo timeout

wine_start_display 181
status=0
QT_QPA_PLATFORM=windows "$launcher" "$@" || status=$?
exit "$status"
