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
  x11_server_report >&2
  if [ -f "$work/program.log" ]; then
    echo "--- program output ---" >&2
    cat "$work/program.log" >&2
  fi
  exit 1
}

# Starts a private Xvfb with the screen $1 (1024x768x24 unless given) and waits until it takes
# connections. The server picks a free display number itself (-displayfd) by binding its socket,
# so tests started at the same moment never share a display; -noreset keeps it from resetting,
# and refusing connections for that moment, each time its last client leaves.
x11_start_display() {
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 0700 "$XDG_RUNTIME_DIR"
  local number_file="$work/xvfb.display" deadline=$((SECONDS + 20))
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${1:-1024x768x24}" \
    3>"$number_file" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  # Xvfb writes the number, and a newline, once it takes connections.
  until grep -qx '[0-9][0-9]*' "$number_file" 2>/dev/null; do
    x11_server_alive || fail "the X server did not start"
    [ "$SECONDS" -lt "$deadline" ] || fail "the X server gave no display number within 20 s"
    sleep 0.05
  done
  DISPLAY=":$(cat "$number_file")"
  export DISPLAY
  xdpyinfo >/dev/null 2>&1 || fail "the X server on $DISPLAY does not answer"
}

# Whether the Xvfb that x11_start_display started is still running.
x11_server_alive() { [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; }

# Fails, naming the server, unless the test's X server is still running: a program that finds no
# display must not be reported as a window that did not appear.
x11_expect_server() {
  x11_server_alive || fail "the X server on ${DISPLAY:-no display} ended $1"
}

# What became of the test's X server, when it is gone: its exit status and its own log.
x11_server_report() {
  [ -n "$xvfb_pid" ] && ! x11_server_alive || return 0
  local status=0
  wait "$xvfb_pid" 2>/dev/null || status=$?
  local how="with status $status"
  [ "$status" -le 128 ] || how="by signal $((status - 128))"
  echo "--- the X server (process $xvfb_pid, display ${DISPLAY:-none}) ended $how; its log ---"
  cat "$work/xvfb.log" 2>/dev/null || true
  xvfb_pid=""
}

# The program that x11_start_program starts: a path, or a name looked up on the PATH; and the
# title its window shows first.
x11_program="$work/app/random-quorvel"
x11_title='Random Quorvel V2'

# Whether a visible window's title matches the regular expression $1. A search that meets a
# window as it is destroyed (Wine makes and drops windows while it starts) ends with an X error:
# the callers ask again.
x11_visible() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# Sets $window to the visible window titled $x11_title, if there is one.
x11_find_window() {
  window=$(xdotool search --onlyvisible --name "^$x11_title\$" 2>/dev/null | sed -n 1p)
  [ -n "$window" ]
}

# Starts $x11_program (with PATH as given in $1, if any) and waits for its window.
x11_start_program() {
  x11_expect_server "before the program started"
  PATH="${1:-$PATH}" QT_QPA_PLATFORM=xcb "$x11_program" >"$work/program.log" 2>&1 &
  app_pid=$!
  poll 20 x11_window_or_no_server || true
  x11_expect_server "while the program started"
  [ -n "$window" ] || fail "the window did not appear"
}

# Whether the program's window is there, or there is no server left to show it.
x11_window_or_no_server() { x11_find_window || ! x11_server_alive; }

# Every X client here runs with a time limit: one that waits on another client (xclip on the
# clipboard's owner, import on a window) would otherwise hold the test until CTest ends it,
# without a word of where it stood.
x11_click() {
  timeout 10 xdotool mousemove --window "$window" "$1" "$2" click 1 ||
    fail "the click at $1,$2 did not complete"
}

# Saves a picture of window $1 (an id, or root) as $2.
x11_screenshot() { timeout 30 import -window "$1" "$2"; }

# Waits for the box titled $1, answers it with key $2 (Return unless given) and waits until it
# has closed.
x11_answer() {
  local key=${2:-Return}
  poll 10 x11_visible "^$1\$" || fail "no box titled \"$1\""
  sleep 0.3
  timeout 10 xdotool key "$key" || fail "the key $key did not reach the box \"$1\""
  echo "answered \"$1\" with $key"
  timeout 10 bash -c "while xdotool search --onlyvisible --name '^$1\$' >/dev/null 2>&1; do sleep 0.1; done" ||
    fail "the box \"$1\" did not close"
}

# The ICAO codes the program may pick from data file $1: field 0 of every line before a "{" line.
codes_of() {
  tr -d '\r' <"$1" | awk 'prev != "" && $0 == "{" { split(prev, f, ","); print f[1] } { prev = $0 }'
}

# The X clipboard, where Wine too hands its clipboard; empty when nothing is offered. The owner
# of the clipboard is asked again when it does not answer within 5 s.
clipboard() {
  local attempt status text
  for attempt in 1 2 3; do
    status=0
    text=$(timeout 5 xclip -o -selection clipboard 2>/dev/null) || status=$?
    if [ "$status" -ne 124 ]; then
      [ "$status" -ne 0 ] || printf '%s' "$text"
      return 0
    fi
    echo "the clipboard's owner did not answer within 5 s (attempt $attempt of 3)" >&2
  done
  return 1
}

# Runs the command $2... every 0.2 s until it succeeds, for at most $1 seconds.
poll() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

# Gives the main window the keyboard, as a window manager would; Xvfb runs none.
x11_focus() { xdotool windowfocus --sync "$window"; }

# Whether the window $1 has the keyboard: keys typed before a new dialog has it would be lost.
x11_has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# The main window's title.
x11_window_title() { xdotool getwindowname "$window" 2>/dev/null || true; }

# The count in the airports window's title ("34,032 airports – Random Quorvel V2 airports")
# without the locale's digit grouping; empty while no count is shown, the title's words when they
# hold no number.
airports_title_count() {
  local shown
  shown=$(x11_window_title)
  [[ $shown == *' airports – Random Quorvel V2 airports' ]] || return 0
  shown=${shown%' airports – Random Quorvel V2 airports'}
  if [[ $shown =~ ^[0-9][^[:alpha:]]*$ ]]; then tr -dc '0-9' <<<"$shown"; else echo "$shown"; fi
}

# "CODE NM" for every airport of data file $2: its distance from the airport $1 of the same file
# by the positions of their header lines ("N51 28.31", "W000 27.73"), on a sphere of the Earth's
# mean radius (3440.065 NM). Fails when the file holds no record of $1.
distances_from() {
  tr -d '\r' <"$2" | awk -v near="$1" '
    function radians(text, pieces, sign) {
      sign = substr(text, 1, 1) ~ /[SW]/ ? -1 : 1
      split(substr(text, 2), pieces, " ")
      return sign * (pieces[1] + pieces[2] / 60) * atan2(0, -1) / 180
    }
    prev != "" && $0 == "{" {
      split(prev, f, ",")
      n++; code[n] = f[1]; lat[n] = radians(f[2]); lon[n] = radians(f[3])
      if (f[1] == near) centre = n
    }
    { prev = $0 }
    END {
      if (!centre) exit 1
      for (i = 1; i <= n; i++) {
        a = sin((lat[i] - lat[centre]) / 2) ^ 2 + \
            cos(lat[i]) * cos(lat[centre]) * sin((lon[i] - lon[centre]) / 2) ^ 2
        printf "%s %.2f\n", code[i], 2 * 3440.065 * atan2(sqrt(a), sqrt(1 - a))
      }
    }'
}

# Fails unless every airport of data file $3, and the airport $4 among them, lies within $2 NM
# of the airport $1 by distances_from. The import measures on the WGS 84 ellipsoid, which
# differs from the sphere by up to 0.6 %, and the file rounds positions to 0.01': the band's
# edge is allowed that much.
expect_within_nm() {
  local near=$1 max_nm=$2 file=$3 picked=$4 distances limit farthest distance
  distances=$(distances_from "$near" "$file") || fail "no record of $near in $file to measure from"
  limit=$(awk -v max="$max_nm" 'BEGIN { printf "%.2f", max * 1.006 + 0.05 }')
  farthest=$(awk 'NR == 1 || $2 > far { far = $2; code = $1 } END { print code, far }' <<<"$distances")
  awk -v d="${farthest#* }" -v limit="$limit" 'BEGIN { exit !(d <= limit) }' ||
    fail "$file holds $farthest NM from $near, beyond $max_nm NM"
  distance=$(awk -v code="$picked" '$1 == code { print $2; exit }' <<<"$distances")
  [ -n "$distance" ] || fail "no record of $picked in $file"
  awk -v d="$distance" -v limit="$limit" 'BEGIN { exit !(d <= limit) }' ||
    fail "$picked lies $distance NM from $near, beyond $max_nm NM"
  echo "$picked: $distance NM from $near (farthest in the file: $farthest NM)"
}

# Waits for the program to end and fails unless its exit status is 0.
x11_expect_clean_exit() {
  local status=0
  timeout 10 tail --pid="$app_pid" -f /dev/null || fail "the program did not end"
  wait "$app_pid" || status=$?
  app_pid=""
  x11_expect_server "while the program ran"
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
}
