#!/usr/bin/env bash
# The airports window at its first look on a computer where no simulator is found, in a real X11
# window (Xvfb): the programs side by side with the read-only copy of the shipped airports, as the
# Windows zip and the build tree have them, and a fresh home. The shipped airports must be listed,
# ticked and read by themselves, the title counting every record of the copy; then Near EGLL to
# 300 NM (from the keyboard) and Write replace the data file beside random-quorvel with the import
# tool's file for the same choice, and the copy stays as it was.
# Saves a screenshot of the first look; with QUORVEL_SCREENSHOT_DIR set, also as
# screenshot-airports-first-look.png there (docs/ for the README).
# Usage: airports_first_look_x11.sh AIRPORTS_PROGRAM IMPORT_TOOL DATA_FILE SEND_CLOSE_REQUEST
#                                   SCREENSHOT
# Exit status 77 means a needed tool is missing and the test is skipped.
set -euo pipefail

airports_program=$1
import_tool=$2
data=$3
send_close_request=$4
screenshot=$5

# shellcheck source=x11_session.sh
source "$(dirname "$0")/x11_session.sh"
for input in "$airports_program" "$import_tool" "$data"; do
  [ -f "$input" ] || fail "no file $input"
done
require_tools Xvfb xdotool xdpyinfo import timeout awk cmp stat
[ -x "$send_close_request" ] || { echo "skipped: no close-request sender (needs libx11-dev)"; exit 77; }

near=EGLL
max_nm=300

app_dir="$work/flight sim"
mkdir -p "$app_dir"
cp "$airports_program" "$app_dir/random-quorvel-airports"
cp "$import_tool" "$app_dir/random-quorvel-import"
data_file="$app_dir/fs10 Airports.txt"
# The window writes the data file beside it, which random-quorvel would read.
printf 'the old file\r\n' >"$data_file"
shipped="$app_dir/shipped airports.txt"
cp "$data" "$shipped"
chmod a-w "$shipped"

# A fresh home: no choice remembered (QSettings) and no simulator found.
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config"
mkdir -p "$XDG_CONFIG_HOME"
unset FG_ROOT

records=$(codes_of "$shipped" | wc -l)
[ "$records" -gt 1000 ] || fail "only $records records in $shipped"
expected="$work/expected.txt"
"$app_dir/random-quorvel-import" --data-file "$shipped" --near "$near" --max-nm "$max_nm" \
  --output "$expected" >"$work/import.log" 2>&1 ||
  fail "the import tool failed: $(cat "$work/import.log")"
count=$(codes_of "$expected" | wc -l)
[ "$count" -gt 1 ] && [ "$count" -lt "$records" ] ||
  fail "$count of $records airports within $max_nm NM of $near: no choice to check"

x11_start_display 1400x900x24
x11_program="$app_dir/random-quorvel-airports"
x11_title='Random Quorvel V2 airports'
x11_start_program

# Without a click the shipped airports are read: the title counts every one of them.
count_is() { [ "$(airports_title_count)" = "$1" ]; }
poll 30 count_is "$records" ||
  fail "the title shows \"$(x11_window_title)\", not the $records shipped airports"
echo "first look: $(x11_window_title)"
xdotool mousemove 1395 895
sleep 0.5
mkdir -p "$(dirname "$screenshot")"
x11_screenshot "$window" "$screenshot" || fail "no screenshot"
echo "screenshot: $screenshot"
if [ -n "${QUORVEL_SCREENSHOT_DIR:-}" ]; then
  mkdir -p "$QUORVEL_SCREENSHOT_DIR"
  cp "$screenshot" "$QUORVEL_SCREENSHOT_DIR/screenshot-airports-first-look.png"
  echo "screenshot: $QUORVEL_SCREENSHOT_DIR/screenshot-airports-first-look.png"
fi

# Near (Alt+N), then Tab to "from … NM" and "to … NM".
x11_focus
xdotool key alt+n
xdotool type --delay 10 "$near"
xdotool key Tab ctrl+a
xdotool type --delay 10 0
xdotool key Tab ctrl+a
xdotool type --delay 10 "$max_nm"
poll 20 count_is "$count" ||
  fail "the title shows \"$(x11_window_title)\"; the import tool wrote $count airports"

replaced() { ! grep -q 'the old file' "$data_file" && [ ! -e "$data_file.partial" ]; }
x11_focus
xdotool key alt+w
poll 30 replaced || fail "Write did not replace $data_file"
cmp "$expected" "$data_file" || fail "the written file differs from the import tool's"
cmp "$data" "$shipped" || fail "Write changed the shipped airports"

"$send_close_request" "$window" || fail "the close request was not sent"
x11_expect_clean_exit
echo "airports window first look passed"
