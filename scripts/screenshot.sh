#!/usr/bin/env bash
# Regenerates docs/screenshot.png: the program under Xvfb with London Heathrow's record from the
# shipped data file, after a click on Generate New and No to the copy question. Given the Windows
# build's random-quorvel.exe, it shows that under Wine (docs/screenshot-windows.png).
# Usage: scripts/screenshot.sh [PROGRAM [OUTPUT [ICAO]]]
#   PROGRAM defaults to build/bin/random-quorvel (build it first), OUTPUT to docs/screenshot.png,
#   ICAO to EGLL; any airport of data/fs10 Airports.txt can be shown.
#   scripts/screenshot.sh build-windows/bin/random-quorvel.exe docs/screenshot-windows.png
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/bin/random-quorvel}
output=${2:-$root/docs/screenshot.png}
icao=${3:-EGLL}
data="$root/data/fs10 Airports.txt"

[ -x "$program" ] || {
  echo "no program at $program: build it first (cmake -S . -B build && cmake --build build)" >&2
  exit 1
}

if [[ "$program" == *.exe ]]; then
  # The Windows build's own Wine launcher, beside its bin/ folder.
  launcher=$(cd "$(dirname "$program")/.." && pwd)/run-under-wine
  # shellcheck source=../tests/wine/wine_session.sh
  source "$root/tests/wine/wine_session.sh"
else
  # shellcheck source=../tests/x11/x11_session.sh
  source "$root/tests/x11/x11_session.sh"
fi
require_tools Xvfb xdotool xdpyinfo import timeout awk
if [ -n "${launcher:-}" ]; then
  wine_install_program "$program" "$work/app"
else
  mkdir -p "$work/app"
  cp "$program" "$work/app/random-quorvel"
fi

# The one record, byte for byte (Windows-1252, CR LF), so that the pick cannot land elsewhere.
awk -v icao="$icao" '
  { line = $0; sub(/\r$/, "", line) }
  inside { print; if (line == "}") { found = 1; exit } next }
  line == "{" && previous == icao { print held; print; inside = 1; next }
  { held = $0; split(line, fields, ","); previous = fields[1] }
  END { exit found ? 0 : 1 }
' "$data" >"$work/app/fs10 Airports.txt" || fail "no complete record for $icao in $data"

if [ -n "${launcher:-}" ]; then
  wine_start_display
else
  x11_start_display
fi
x11_start_program

# Generate New (0,128 177x33), then No to the copy question: the window alone is shown.
x11_click 88 144
x11_answer 'Confirm copy data!' n
# The pointer away from the controls, so that no tooltip or hover shows.
xdotool mousemove 1000 760
sleep 0.5
mkdir -p "$(dirname "$output")"
x11_screenshot "$window" "$output" || fail "no screenshot"

# Finish: keep the clipboard, quit.
x11_click 704 144
x11_answer 'Confirm clear clipboard!' n
x11_answer 'Confirm' Return
x11_answer 'Thank You' Return
x11_expect_clean_exit
echo "screenshot of $icao: $output"
