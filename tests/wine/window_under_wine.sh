#!/usr/bin/env bash
# The Windows program in a real window under Wine, driven like a user from a folder named
# "Zürich 東京": Generate New without a data file and with a damaged one (one error box each, then
# the window works on), Generate with No and with Yes to the copy question, the contact copy, a
# web link, Finish with every answer; then close requests (WM_CLOSE, and WM_SYSCOMMAND SC_CLOSE as
# from the task bar) with the Finish questions; last the end of the Windows session while a
# question is open. Checks the X clipboard that Wine hands its clipboard to, the address given to
# the host's xdg-open, and each run's exit status, and saves a screenshot after a Generate.
# Usage: window_under_wine.sh LAUNCHER PROGRAM SEND_CLOSE DATA_FILE DAMAGED_FILE SCREENSHOT
# Exit status 77 means a needed tool is missing and the test is skipped.
set -euo pipefail

launcher=$1
program=$2
send_close=$3
data=$4
damaged=$5
screenshot=$6

# shellcheck source=wine_session.sh
source "$(dirname "$0")/wine_session.sh"
require_tools Xvfb xdotool xclip xdpyinfo import timeout

app_dir="$work/Zürich 東京"
wine_install_program "$program" "$app_dir"
data_name="$app_dir/fs10 Airports.txt"
codes=$(codes_of "$data")

# Wine opens web addresses with the first xdg-open on the PATH.
mkdir -p "$work/bin"
cat >"$work/bin/xdg-open" <<SCRIPT
#!/bin/sh
echo "\$1" >>"$work/opened-urls"
SCRIPT
chmod +x "$work/bin/xdg-open"

wine_start_display

# Generate New (0,128 177x33) with the data file missing, then damaged: one error box each, and
# nothing after it; the window stays.
expect_one_error_box() {
  x11_click 88 144
  timeout 10 bash -c "until xdotool search --onlyvisible --name '^Random Quorvel V2 - error\$' >/dev/null 2>&1; do sleep 0.1; done" ||
    fail "no error box after Generate New with $1; open: $(others)"
  [ "$(others | wc -l)" -eq 1 ] || fail "$(others | wc -l) boxes open instead of one error box ($1)"
  x11_answer 'Random Quorvel V2 - error' Return
  sleep 0.5
  [ -z "$(others)" ] || fail "another box opened after the error box ($1)"
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended after the error box ($1)"
}

echo "== a user's run =="
x11_start_program "$work/bin:$PATH"
[ -z "$(others)" ] || fail "a box is open before any click: $(others)"
expect_one_error_box "no data file"
cp "$damaged" "$data_name"
expect_one_error_box "a damaged data file"
cp "$data" "$data_name"

# No to the copy question leaves the clipboard as another program left it.
printf 'left by another program' | xclip -selection clipboard
x11_click 88 144
x11_answer 'Confirm copy data!' n
[ "$(clipboard)" = 'left by another program' ] || fail "No to copying changed the clipboard to \"$(clipboard)\""

# Yes puts the record's ICAO code there.
x11_click 88 144
x11_answer 'Confirm copy data!' Return
x11_answer 'Copied to clipboard successfully!' Return
copied=$(clipboard)
grep -qxF -- "$copied" <<<"$codes" || fail "clipboard holds \"$copied\", not one of the file's codes"
echo "clipboard: $copied"
sleep 0.3
x11_screenshot "$window" "$screenshot" || fail "no screenshot"

# The contact label (Label10, 584,0 217x25) copies the address alone.
x11_click 690 12
x11_answer 'Confirm e-mail to clipboard!' Return
x11_answer 'Clipboard address copy successfully!' Return
[ "$(clipboard)" = "$QUORVEL_CONTACT_ADDRESS" ] || fail "the contact copy left \"$(clipboard)\""

# The Avsim link (184,136 41x25) hands its address to the shell and shows nothing.
x11_click 204 148
timeout 15 bash -c "until [ -s '$work/opened-urls' ]; do sleep 0.1; done" || fail "no address was opened"
grep -qxF 'https://www.avsim.com/' "$work/opened-urls" || fail "opened $(cat "$work/opened-urls")"
sleep 0.5
[ -z "$(others)" ] || fail "a box opened after the link: $(others)"

# Finish (616,128 177x33): Yes to emptying the clipboard, No to quitting; the program runs on.
x11_click 704 144
x11_answer 'Confirm clear clipboard!' Return
x11_answer 'Clipboard cleared successfully!' Return
[ -z "$(clipboard)" ] || fail "the clipboard still holds \"$(clipboard)\""
x11_answer 'Confirm' n
sleep 0.5
kill -0 "$app_pid" 2>/dev/null || fail "the program ended after No to quitting"
# No to emptying, Yes to quitting: the clipboard is left alone and the run ends with status 0.
printf 'kept' | xclip -selection clipboard
x11_click 704 144
x11_answer 'Confirm clear clipboard!' n
x11_answer 'Confirm' Return
x11_answer 'Thank You' Return
x11_expect_clean_exit
[ "$(clipboard)" = kept ] || fail "No to emptying changed the clipboard to \"$(clipboard)\""

echo "== close requests =="
x11_start_program "$work/bin:$PATH"
for way in close syscommand; do
  timeout 30 "$launcher" "$send_close" "$way" 'Random Quorvel V2' || fail "the $way request was not sent"
  x11_answer 'Confirm clear clipboard!' n
  x11_answer 'Confirm' n
  sleep 0.5
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended after No to quitting ($way)"
  [ -z "$(others)" ] || fail "a box is still open after the $way request: $(others)"
done
timeout 30 "$launcher" "$send_close" syscommand 'Random Quorvel V2' || fail "the last request was not sent"
x11_answer 'Confirm clear clipboard!' n
x11_answer 'Confirm' Return
x11_answer 'Thank You' Return
x11_expect_clean_exit

echo "== the end of the Windows session while a question is open =="
x11_start_program "$work/bin:$PATH"
printf 'left alone' | xclip -selection clipboard
x11_click 88 144
timeout 10 xdotool search --sync --onlyvisible --name '^Confirm copy data!$' >/dev/null ||
  fail "no copy question"
# A program that asked its questions now would hold up the end: Wine then waits for it and
# offers to end it after five seconds, and wineboot would not return. Wine's trace of the end
# names every answer it got, so that a failure shows which one was missing.
if ! QUORVEL_WINEDEBUG=trace+wineboot timeout 60 "$launcher" wineboot --end-session \
  >"$work/end-session.log" 2>&1; then
  x11_screenshot root "$work/end-session.png" 2>/dev/null || true
  fail "the session's end did not complete; the program $(kill -0 "$app_pid" 2>/dev/null &&
    echo 'still runs' || echo 'has ended'), open windows: $(window_titles); Wine's trace:
$(cat "$work/end-session.log")"
fi
timeout 10 tail --pid="$app_pid" -f /dev/null || fail "the program did not end with the session"
# Windows ends a program that is still there once it has answered WM_ENDSESSION, as Wine does
# with TerminateProcess (seen here as SIGKILL); a program that got there first ends with 0.
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || [ "$status" -eq 137 ] || fail "the program ended with status $status"
[ "$(clipboard)" = 'left alone' ] || fail "the session's end changed the clipboard to \"$(clipboard)\""

echo "window under Wine: passed"
