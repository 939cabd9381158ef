#!/usr/bin/env bash
# Starts the real program in a virtual X server with no data file beside it. Generate New must
# show one error box and leave the window up; Finish, answered with Return to every box (Yes,
# notice, Yes, notice), must still end the program with status 0.
# Usage: missing_file_x11.sh PROGRAM
# Exit status 77 means a needed tool is missing and the test is skipped.
set -euo pipefail

program=$1

for tool in Xvfb xdotool xdpyinfo timeout; do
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

# A copy of the program in a folder of its own: "fs10 Airports.txt" is not beside it.
mkdir -p "$work/app"
cp "$program" "$work/app/random-quorvel"
[ ! -e "$work/app/fs10 Airports.txt" ] || fail "a data file is beside the copy"

export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"

display=""
for n in $(seq 151 210); do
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

QT_QPA_PLATFORM=xcb "$work/app/random-quorvel" >"$work/program.log" 2>&1 &
app_pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Random Quorvel V2$' | head -n 1) ||
  fail "the window did not appear"

# Visible top-level windows other than the main window.
others() {
  xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vxF "$window" || true
}

# Waits for the box titled $1 and answers it with Return.
answer() {
  timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" >/dev/null ||
    fail "no box titled \"$1\""
  sleep 0.3
  xdotool key Return
  timeout 10 bash -c "while xdotool search --onlyvisible --name '^$1\$' >/dev/null 2>&1; do sleep 0.1; done" ||
    fail "the box \"$1\" did not close"
}

[ -z "$(others)" ] || fail "a box is open before any click: $(others)"

# Generate New (0,128 177x33): one error box.
xdotool mousemove --window "$window" 88 144 click 1
timeout 10 bash -c "until xdotool search --onlyvisible --name '^Random Quorvel V2 - error\$' >/dev/null 2>&1; do sleep 0.1; done" ||
  fail "no error box after Generate New; open: $(others)"
boxes=$(others | wc -l)
[ "$boxes" -eq 1 ] || fail "$boxes boxes open instead of one error box"
answer 'Random Quorvel V2 - error'
sleep 0.5
[ -z "$(others)" ] || fail "another box opened after the error box"

kill -0 "$app_pid" 2>/dev/null || fail "the program ended after the error box"
xdotool search --onlyvisible --name '^Random Quorvel V2$' | grep -qxF "$window" ||
  fail "the window is gone after the error box"
echo "error box shown once; the window stays"

# Finish (616,128 177x33): Yes, notice, Yes, notice.
xdotool mousemove --window "$window" 704 144 click 1
answer 'Confirm clear clipboard!'
answer 'Clipboard cleared successfully!'
answer 'Confirm'
answer 'Thank You'

status=0
timeout 10 tail --pid="$app_pid" -f /dev/null || fail "the program did not end"
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "missing-file X11 check passed"
