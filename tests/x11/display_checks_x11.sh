#!/usr/bin/env bash
# The real-window checks' own display handling (x11_session.sh): when the X server ends under a
# check, the check fails with that reason and the server's exit and log, wherever the program
# meets it, and never as "the window did not appear"; and checks started at the same moment get
# displays of their own.
# Usage: display_checks_x11.sh
# Exit status 77 means a needed tool is missing and the test is skipped.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../require_tools.sh
source "$here/../require_tools.sh"
require_tools Xvfb xdpyinfo xdotool timeout

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Runs a check that starts a display and then the shell code $2, with its output in $1; prints
# its exit status.
session() {
  local script="$1.sh" status=0
  cat >"$script" <<SCRIPT
source '$here/x11_session.sh'
x11_start_display
echo "display \$DISPLAY"
$2
echo "the check went on"
SCRIPT
  timeout 60 bash "$script" >"$1" 2>&1 || status=$?
  echo "$status"
}

# A stand-in program that ends the check's X server (process $server) after a second, then waits.
cat >"$scratch/ends-server" <<'SCRIPT'
#!/bin/sh
sleep 1
kill "$server"
echo "stand-in: cannot connect to the display"
exec sleep 30
SCRIPT
chmod +x "$scratch/ends-server"

failures=0
# name | the check's code after its display started | the reason it must give
while IFS='|' read -r name code reason; do
  status=$(session "$scratch/out" "$code")
  out=$(cat "$scratch/out")
  problems=()
  [ "$status" -eq 1 ] || problems+=("exit status $status, not 1")
  grep -qF "FAIL: the X server on :" <<<"$out" || problems+=("no failure naming the display")
  grep -qF "$reason" <<<"$out" || problems+=("no \"$reason\"")
  grep -qE -- "--- the X server \(process [0-9]+, display :[0-9]+\) ended (with status|by signal) [0-9]+; its log ---" <<<"$out" ||
    problems+=("no word of how the server ended")
  ! grep -qF "the window did not appear" <<<"$out" || problems+=("blamed on the window")
  ! grep -qF "the check went on" <<<"$out" || problems+=("the check went on")
  if [ ${#problems[@]} -gt 0 ]; then
    echo "FAIL: $name: $(IFS=';' && echo "${problems[*]}")"
    echo "--- its output ---"
    echo "$out"
    failures=$((failures + 1))
  else
    echo "ok: $name"
  fi
done <<CASES
server killed before the program starts|kill -9 \$xvfb_pid; sleep 0.3; x11_program=/bin/true; x11_start_program|ended before the program started
server ends while the program starts|export server=\$xvfb_pid; x11_program="$scratch/ends-server"; x11_start_program|ended while the program started
server ends while the program runs|sleep 0.1 & app_pid=\$!; kill \$xvfb_pid; sleep 0.3; x11_expect_clean_exit|ended while the program ran
CASES

# Four checks started together, each holding its display for two seconds: four numbers.
for i in 1 2 3 4; do
  session "$scratch/together-$i" "xdpyinfo >/dev/null || fail 'no answer'; sleep 2" >"$scratch/together-$i.status" &
done
wait
displays=$(cat "$scratch"/together-? | sed -n 's/^display //p' | sort -u | wc -l)
statuses=$(cat "$scratch"/together-?.status | tr '\n' ' ')
if [ "$displays" -eq 4 ] && [ "$statuses" = "0 0 0 0 " ]; then
  echo "ok: four checks started together got four displays"
else
  echo "FAIL: four checks started together got $displays displays, exit statuses $statuses"
  cat "$scratch"/together-?
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
