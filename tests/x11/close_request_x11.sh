#!/usr/bin/env bash
# Starts the real program in a virtual X server and closes its window from outside the way a
# window manager does (WM_DELETE_WINDOW): the Finish questions must come; No and No keep the
# program running with its window; a second request answered No, then Yes, ends it with status 0.
# Also checks the name the program gives the window system (WM_CLASS).
# Usage: close_request_x11.sh PROGRAM DATA_FILE SEND_CLOSE_REQUEST
# Exit status 77 means a needed tool is missing and the test is skipped.
set -euo pipefail

program=$1
data=$2
send_close_request=$3

# shellcheck source=x11_session.sh
source "$(dirname "$0")/x11_session.sh"
require_tools Xvfb xdotool xprop xdpyinfo timeout
[ -x "$send_close_request" ] || { echo "skipped: no close-request sender (needs libx11-dev)"; exit 77; }

mkdir -p "$work/app"
cp "$program" "$work/app/random-quorvel"
cp "$data" "$work/app/fs10 Airports.txt"

x11_start_display
x11_start_program

# Instance and class: the executable's name and the product name "Quorvel V2".
wm_class=$(xprop -id "$window" WM_CLASS)
[ "$wm_class" = 'WM_CLASS(STRING) = "random-quorvel", "Quorvel V2"' ] ||
  fail "unexpected $wm_class"
xprop -id "$window" WM_PROTOCOLS | grep -q WM_DELETE_WINDOW ||
  fail "the window does not take part in WM_DELETE_WINDOW: $(xprop -id "$window" WM_PROTOCOLS)"

# Visible top-level windows other than the main window.
others() {
  xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vxF "$window" || true
}

# Generate New (0,128 177x33) and no copy, so that the window shows an airport.
x11_click 88 144
x11_answer 'Confirm copy data!' n

"$send_close_request" "$window" || fail "the close request was not sent"
x11_answer 'Confirm clear clipboard!' n
x11_answer 'Confirm' n
sleep 0.5
kill -0 "$app_pid" 2>/dev/null || fail "the program ended after No to quitting"
xdotool search --onlyvisible --name '^Random Quorvel V2$' | grep -qxF "$window" ||
  fail "the window is gone after No to quitting"
[ -z "$(others)" ] || fail "a box is still open: $(others)"
echo "close request answered No, No: the program runs on"

# Once more: keep the clipboard, then Yes to quitting and the notice.
"$send_close_request" "$window" || fail "the second close request was not sent"
x11_answer 'Confirm clear clipboard!' n
x11_answer 'Confirm' Return
x11_answer 'Thank You' Return
x11_expect_clean_exit
echo "close-request X11 check passed"
