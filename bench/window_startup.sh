#!/usr/bin/env bash
# The program's start-up, from its start to its window mapped on a private Xvfb display, against
# that of an empty frameless window of the same size built the same way (empty_window). Runs
# the two in turn, RUNS times each, and prints the median of each and their ratio. With a Wine
# launcher (build-windows/run-under-wine) it measures the Windows build under Wine, with one Wine
# process kept running throughout, as on a desktop where Wine's services are already up.
# Usage: window_startup.sh [--wine LAUNCHER] PROGRAM EMPTY_WINDOW [RUNS]
set -euo pipefail

launcher=""
if [ "${1:-}" = --wine ]; then
  launcher=$2
  shift 2
fi
program=$(realpath "$1")
empty=$(realpath "$2")
runs=${3:-15}

here=$(cd "$(dirname "$0")" && pwd)
if [ -n "$launcher" ]; then
  # shellcheck source=../tests/wine/wine_session.sh
  source "$here/../tests/wine/wine_session.sh"
  require_tools Xvfb xdotool xdpyinfo
  wine_start_display
  # cmd waits on its standard input, which never comes: Wine stays up between the runs.
  mkfifo "$work/idle"
  "$launcher" cmd <"$work/idle" >/dev/null 2>&1 &
  exec 3>"$work/idle"
else
  # shellcheck source=../tests/x11/x11_session.sh
  source "$here/../tests/x11/x11_session.sh"
  require_tools Xvfb xdotool xdpyinfo
  x11_start_display
  export QT_QPA_PLATFORM=xcb
fi
# The program needs its data file beside it to start as a user starts it; the empty window none.
[ -f "$(dirname "$program")/fs10 Airports.txt" ] || fail "no data file beside $program"

# Milliseconds from the start of $1 to a visible window titled $2; the program is then ended.
startup_ms() {
  local start end pid
  start=$(date +%s%N)
  if [ -n "$launcher" ]; then
    "$launcher" "$1" >"$work/program.log" 2>&1 &
  else
    "$1" >"$work/program.log" 2>&1 &
  fi
  pid=$!
  until xdotool search --onlyvisible --name "^$2\$" >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || fail "$1 ended before its window appeared"
  done
  end=$(date +%s%N)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  while xdotool search --name "^$2\$" >/dev/null 2>&1; do sleep 0.05; done
  echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

startup_ms "$program" 'Random Quorvel V2' >/dev/null
startup_ms "$empty" 'Empty window' >/dev/null
: >"$work/program.ms"
: >"$work/empty.ms"
for _ in $(seq "$runs"); do
  startup_ms "$program" 'Random Quorvel V2' >>"$work/program.ms"
  startup_ms "$empty" 'Empty window' >>"$work/empty.ms"
done
p=$(median <"$work/program.ms")
e=$(median <"$work/empty.ms")
echo "start-up to a mapped window, median of $runs runs each:"
echo "  random-quorvel: $p ms ($(sort -n "$work/program.ms" | tr '\n' ' '))"
echo "  empty window:   $e ms ($(sort -n "$work/empty.ms" | tr '\n' ' '))"
awk -v p="$p" -v e="$e" 'BEGIN { printf "  ratio: %.2fx\n", p / e }'
