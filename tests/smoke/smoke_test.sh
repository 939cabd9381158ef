#!/usr/bin/env bash
# Starts the real program in a virtual X server with a small data file beside it and drives it
# like a user: Generate New with the copy question answered Yes, a web link, then Finish with
# Yes to both questions. Checks the clipboard, the opened address and the exit status, and
# saves a screenshot of the window after the Generate.
# Usage: smoke_test.sh PROGRAM DATA_FILE SCREENSHOT
# Exit status 77 means a needed tool is missing and the test is skipped.
set -euo pipefail

program=$1
data=$2
screenshot=$3

for tool in Xvfb xdotool xclip xdpyinfo import timeout; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid"; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -f "$work/program.log" ]; then
    echo "--- program output ---" >&2
    cat "$work/program.log" >&2
  fi
  exit 1
}

# The program reads "fs10 Airports.txt" beside its executable.
mkdir -p "$work/app" "$work/bin"
cp "$program" "$work/app/random-quorvel"
cp "$data" "$work/app/fs10 Airports.txt"
# The ICAO codes the program may pick: field 0 of every line before a "{" line.
codes=$(tr -d '\r' <"$data" | awk 'prev != "" && $0 == "{" { split(prev, f, ","); print f[1] } { prev = $0 }')

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"

# A display number nobody uses.
display=""
for n in $(seq 91 150); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    display=":$n"
    break
  fi
done
[ -n "$display" ] || fail "no free X display number"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
timeout 20 bash -c 'until xdpyinfo >/dev/null 2>&1; do sleep 0.1; done' ||
  fail "the X server did not start"

# Under X11 the desktop's browser is started through the first xdg-open on PATH.
cat >"$work/bin/xdg-open" <<SCRIPT
#!/bin/sh
echo "\$1" >>"$work/opened-urls"
SCRIPT
chmod +x "$work/bin/xdg-open"

PATH="$work/bin:$PATH" QT_QPA_PLATFORM=xcb "$work/app/random-quorvel" >"$work/program.log" 2>&1 &
app_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Random Quorvel V2$' | head -n 1) ||
  fail "the window did not appear"

click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

# Waits for the box titled $1 and answers it with key $2.
answer() {
  local box
  box=$(timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1) ||
    fail "no box titled \"$1\""
  sleep 0.3
  xdotool key "$2"
  timeout 10 bash -c "while xdotool search --onlyvisible --name '^$1\$' >/dev/null 2>&1; do sleep 0.1; done" ||
    fail "the box \"$1\" did not close"
}

# Generate New (0,128 177x33) without the data file: one error box, and the program goes on.
mv "$work/app/fs10 Airports.txt" "$work/away.txt"
click 88 144
answer 'Random Quorvel V2 - error' Return
kill -0 "$app_pid" 2>/dev/null || fail "the program ended after the error box"
mv "$work/away.txt" "$work/app/fs10 Airports.txt"

# Generate New again, now with the file: copy the code (Yes), then the notice.
click 88 144
answer 'Confirm copy data!' Return
answer 'Copied to clipboard successfully!' Return

copied=$(xclip -o -selection clipboard 2>/dev/null || true)
grep -qxF -- "$copied" <<<"$codes" || fail "clipboard holds \"$copied\", not one of the file's codes"
echo "clipboard: $copied"

sleep 0.3
import -window "$window" "$screenshot" || fail "no screenshot"
echo "screenshot: $screenshot"

# The Avsim link (184,136 41x25) opens its address and shows nothing.
click 204 148
timeout 10 bash -c "until [ -s '$work/opened-urls' ]; do sleep 0.1; done" || fail "no address was opened"
grep -qxF 'https://www.avsim.com/' "$work/opened-urls" || fail "opened $(cat "$work/opened-urls")"

# Finish (616,128 177x33): empty the clipboard, then quit.
click 704 144
answer 'Confirm clear clipboard!' Return
answer 'Clipboard cleared successfully!' Return
left=$(xclip -o -selection clipboard 2>/dev/null || true)
[ -z "$left" ] || fail "the clipboard still holds \"$left\""
answer 'Confirm' Return
answer 'Thank You' Return

status=0
timeout 10 tail --pid="$app_pid" -f /dev/null || fail "the program did not end"
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "smoke test passed"
