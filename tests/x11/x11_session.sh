# SPDX-License-Identifier: GPL-2.0-or-later
# Shared steps of the real-window checks: a private Xvfb display, the program started from a
# folder of its own, dialogs answered from the keyboard, and the program's exit status. Sourced.

# shellcheck source=../require_tools.sh
source "$(dirname "${BASH_SOURCE[0]}")/../require_tools.sh"

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
window=""
x11_cleanup() {
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid"; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap x11_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -f "$work/program.log" ]; then
    echo "--- program output ---" >&2
    cat "$work/program.log" >&2
  fi
  exit 1
}

# Starts Xvfb on the first free display from $1 on, with the screen $2 (1024x768x24 unless
# given), and waits until it answers.
x11_start_display() {
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 0700 "$XDG_RUNTIME_DIR"
  local n display=""
  for n in $(seq "$1" $(($1 + 59))); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      display=":$n"
      break
    fi
  done
  [ -n "$display" ] || fail "no free X display number"
  Xvfb "$display" -screen 0 "${2:-1024x768x24}" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  timeout 20 bash -c 'until xdpyinfo >/dev/null 2>&1; do sleep 0.1; done' ||
    fail "the X server did not start"
}

# The program that x11_start_program starts: a path, or a name looked up on the PATH; and the
# title its window shows first.
x11_program="$work/app/random-quorvel"
x11_title='Random Quorvel V2'

# Starts $x11_program (with PATH as given in $1, if any) and waits for its window.
x11_start_program() {
  PATH="${1:-$PATH}" QT_QPA_PLATFORM=xcb "$x11_program" >"$work/program.log" 2>&1 &
  app_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "^$x11_title\$" |
    head -n 1) || fail "the window did not appear"
}

x11_click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

# Waits for the box titled $1, answers it with key $2 (Return unless given) and waits until it
# has closed.
x11_answer() {
  local key=${2:-Return}
  timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" >/dev/null ||
    fail "no box titled \"$1\""
  sleep 0.3
  xdotool key "$key"
  timeout 10 bash -c "while xdotool search --onlyvisible --name '^$1\$' >/dev/null 2>&1; do sleep 0.1; done" ||
    fail "the box \"$1\" did not close"
}

# The ICAO codes the program may pick from data file $1: field 0 of every line before a "{" line.
codes_of() {
  tr -d '\r' <"$1" | awk 'prev != "" && $0 == "{" { split(prev, f, ","); print f[1] } { prev = $0 }'
}

# The X clipboard, where Wine too hands its clipboard; empty when nothing is offered.
clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }

# Waits for the program to end and fails unless its exit status is 0.
x11_expect_clean_exit() {
  local status=0
  timeout 10 tail --pid="$app_pid" -f /dev/null || fail "the program did not end"
  wait "$app_pid" || status=$?
  app_pid=""
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
}
