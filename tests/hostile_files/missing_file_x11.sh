#!/usr/bin/env bash
# Starts the real program in a virtual X server with no data file beside it. Generate New must
# show one error box and leave the window up; Finish, answered with Return to every box (Yes,
# notice, Yes, notice), must still end the program with status 0.
# Usage: missing_file_x11.sh PROGRAM
# Exit status 77 means a needed tool is missing and the test is skipped.
set -euo pipefail

program=$1

# shellcheck source=../x11/x11_session.sh
source "$(dirname "$0")/../x11/x11_session.sh"
x11_require_tools Xvfb xdotool xdpyinfo timeout

# A copy of the program in a folder of its own: "fs10 Airports.txt" is not beside it.
mkdir -p "$work/app"
cp "$program" "$work/app/random-quorvel"
[ ! -e "$work/app/fs10 Airports.txt" ] || fail "a data file is beside the copy"

x11_start_display 151
x11_start_program

# Visible top-level windows other than the main window.
others() {
  xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vxF "$window" || true
}

[ -z "$(others)" ] || fail "a box is open before any click: $(others)"

# Generate New (0,128 177x33): one error box.
x11_click 88 144
timeout 10 bash -c "until xdotool search --onlyvisible --name '^Random Quorvel V2 - error\$' >/dev/null 2>&1; do sleep 0.1; done" ||
  fail "no error box after Generate New; open: $(others)"
boxes=$(others | wc -l)
[ "$boxes" -eq 1 ] || fail "$boxes boxes open instead of one error box"
x11_answer 'Random Quorvel V2 - error'
sleep 0.5
[ -z "$(others)" ] || fail "another box opened after the error box"

kill -0 "$app_pid" 2>/dev/null || fail "the program ended after the error box"
xdotool search --onlyvisible --name '^Random Quorvel V2$' | grep -qxF "$window" ||
  fail "the window is gone after the error box"
echo "error box shown once; the window stays"

# Finish (616,128 177x33): Yes, notice, Yes, notice.
x11_click 704 144
x11_answer 'Confirm clear clipboard!'
x11_answer 'Clipboard cleared successfully!'
x11_answer 'Confirm'
x11_answer 'Thank You'

x11_expect_clean_exit
echo "missing-file X11 check passed"
