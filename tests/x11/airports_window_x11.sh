#!/usr/bin/env bash
# The airports window in a real X11 window (Xvfb), driven from the keyboard like a user: "Add…" →
# "apt.dat file…" with the file dialog, Near EGLL from 0 to 200 NM, then Write. The count in the
# title must be the number of airports the import tool writes for the same choice, and the data
# file beside random-quorvel must become the tool's file byte for byte. Then random-quorvel beside
# it picks an airport with Generate New and Yes to the copy question: the code on the clipboard
# must be one of the written file's, within 200 NM of EGLL by the file's own positions.
# Saves a screenshot of the airports window once the count is shown; with QUORVEL_SCREENSHOT_DIR
# set, also as screenshot-airports.png there (docs/ for the README and the AppStream file).
# Usage: airports_window_x11.sh PROGRAM AIRPORTS_PROGRAM IMPORT_TOOL DATA_FILE APT_DAT
#                               SEND_CLOSE_REQUEST SCREENSHOT
#   (copies of the three programs run from a folder of their own, a copy of DATA_FILE beside
#   them; APT_DAT is read by the window and by the tool)
# Exit status 77 means a needed tool is missing and the test is skipped.
set -euo pipefail

program=$1
airports_program=$2
import_tool=$3
data=$4
apt_dat=$5
send_close_request=$6
screenshot=$7

# shellcheck source=x11_session.sh
source "$(dirname "$0")/x11_session.sh"
# Missing inputs are a fault of the build or the workplace, never a reason to skip.
for input in "$program" "$airports_program" "$import_tool" "$data" "$apt_dat"; do
  [ -f "$input" ] || fail "no file $input"
done
require_tools Xvfb xdotool xclip xdpyinfo import timeout awk cmp stat
[ -x "$send_close_request" ] || { echo "skipped: no close-request sender (needs libx11-dev)"; exit 77; }

# The choice of the whole check, as the import tool takes it.
near=EGLL
max_nm=200

# The programs side by side, as installed: the airports window writes the data file of the
# random-quorvel beside it.
app_dir="$work/flight sim"
mkdir -p "$app_dir"
cp "$program" "$app_dir/random-quorvel"
cp "$airports_program" "$app_dir/random-quorvel-airports"
cp "$import_tool" "$app_dir/random-quorvel-import"
data_file="$app_dir/fs10 Airports.txt"
cp "$data" "$data_file"

# A fresh home: no choice remembered from an earlier run (QSettings) and no simulator found.
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config"
mkdir -p "$XDG_CONFIG_HOME"
unset FG_ROOT

# What the import tool writes for the same choice, and with no filter, into files of its own:
# the number it reports must be the number of records in its file.
import_count() {
  local output=$1
  shift
  "$app_dir/random-quorvel-import" --apt-dat "$apt_dat" "$@" --output "$output" >"$work/import.log" 2>&1 ||
    fail "the import tool failed: $(cat "$work/import.log")"
  local wrote
  wrote=$(sed -n 's/^Wrote \([0-9][0-9]*\) airports.*/\1/p' "$work/import.log")
  [ -n "$wrote" ] || fail "the import tool did not say how many airports it wrote: $(cat "$work/import.log")"
  [ "$(codes_of "$output" | wc -l)" -eq "$wrote" ] ||
    fail "the import tool said $wrote airports and wrote $(codes_of "$output" | wc -l) records"
  echo "$wrote"
}
count_all=$(import_count "$work/all.txt")
rm "$work/all.txt"
expected="$work/expected.txt"
count=$(import_count "$expected" --near "$near" --max-nm "$max_nm")
[ "$count" -gt 1 ] || fail "only $count airports within $max_nm NM of $near: no choice to check"
echo "import tool: $count airports within $max_nm NM of $near"

# The window is 1240x820: a screen that holds all of it.
x11_start_display 1400x900x24
x11_program="$app_dir/random-quorvel-airports"
x11_title='Random Quorvel V2 airports'
x11_start_program

# Windows of the program besides the main window: its menus and dialogs.
popups() {
  xdotool search --onlyvisible --classname '^random-quorvel-airports$' 2>/dev/null |
    grep -vxF "$window" || true
}
popup_open() { [ -n "$(popups)" ]; }
counted() { [ -n "$(airports_title_count)" ]; }
count_is() { [ "$(airports_title_count)" = "$1" ]; }
replaced() { [ "$(stat -c %i "$data_file")" != "$before" ] && [ ! -e "$data_file.partial" ]; }
[ -z "$(airports_title_count)" ] || fail "a count is shown before any source is read: \"$(x11_window_title)\""
[ -z "$(popups)" ] || fail "a box or menu is open before any key: $(popups)"

# Alt+A, the mnemonic of "Add…" alone, opens its menu. Its entries follow the import's source
# table, where the apt.dat file comes second; no entry is current when it opens.
x11_focus
xdotool key alt+a
poll 10 popup_open || fail "Alt+A opened no menu"
xdotool key Down Down Return
# Qt's own file dialog, its file name field in focus: the full path and Return choose the file.
# Qt puts the program's name after the dialog's title.
chooser='^Choose the file \(--apt-dat\)'
poll 15 x11_visible "$chooser" ||
  fail "the second entry of Add… opened no apt.dat file dialog; open: $(popups)"
chooser_ready() {
  local dialog
  dialog=$(xdotool search --onlyvisible --name "$chooser" 2>/dev/null | sed -n 1p)
  [ -n "$dialog" ] && x11_has_focus "$dialog"
}
poll 10 chooser_ready || fail "the file dialog did not get the keyboard"
xdotool type --delay 10 "$apt_dat"
xdotool key Return
chooser_closed() { ! x11_visible "$chooser"; }
poll 10 chooser_closed || fail "the file dialog did not close after the path and Return"

# The read starts by itself; its end shows the count of every airport read, as many as the
# import tool writes with no filter.
poll 60 counted || fail "no count in the title after reading $apt_dat: \"$(x11_window_title)\""
all=$(airports_title_count)
echo "read: $all airports"
[ "$all" = "$count_all" ] || fail "the title shows \"$(x11_window_title)\" before any filter; the import tool wrote $count_all airports"

# Near (Alt+N), then Tab to "from … NM" and "to … NM".
x11_focus
xdotool key alt+n
xdotool type --delay 10 "$near"
xdotool key Tab ctrl+a
xdotool type --delay 10 0
xdotool key Tab ctrl+a
xdotool type --delay 10 "$max_nm"
# Each key recounts at once; the last one gives the count of the whole choice.
poll 20 count_is "$count" ||
  fail "the title shows \"$(x11_window_title)\"; the import tool wrote $count airports for the same choice"
echo "title: $(x11_window_title)"

# The pointer off the window, so that no hover or tooltip shows.
xdotool mousemove 1395 895
sleep 0.5
mkdir -p "$(dirname "$screenshot")"
x11_screenshot "$window" "$screenshot" || fail "no screenshot"
echo "screenshot: $screenshot"
if [ -n "${QUORVEL_SCREENSHOT_DIR:-}" ]; then
  mkdir -p "$QUORVEL_SCREENSHOT_DIR"
  cp "$screenshot" "$QUORVEL_SCREENSHOT_DIR/screenshot-airports.png"
  echo "screenshot: $QUORVEL_SCREENSHOT_DIR/screenshot-airports.png"
fi

# Write (Alt+W) replaces the data file in one step (a new file renamed over the old one).
before=$(stat -c %i "$data_file")
x11_focus
xdotool key alt+w
poll 30 replaced || fail "Write did not replace $data_file; open: $(popups)"
cmp "$expected" "$data_file" || fail "the written file differs from the import tool's"
[ -z "$(popups)" ] || fail "a box opened on Write: $(xdotool getwindowname "$(popups | head -n 1)")"
count_is "$count" || fail "the title changed to \"$(x11_window_title)\" on Write"

# Closed as a window manager closes it: it asks nothing and ends with status 0.
"$send_close_request" "$window" || fail "the close request was not sent"
x11_expect_clean_exit

# random-quorvel beside it picks from the new file: Generate New (0,128 177x33), Yes to copying.
x11_program="$app_dir/random-quorvel"
x11_title='Random Quorvel V2'
x11_start_program
x11_click 88 144
x11_answer 'Confirm copy data!' Return
x11_answer 'Copied to clipboard successfully!' Return
copied=$(clipboard)
grep -qxF -- "$copied" <<<"$(codes_of "$data_file")" ||
  fail "the clipboard holds \"$copied\", not one of the written file's codes"
expect_within_nm "$near" "$max_nm" "$data_file" "$copied"

# Finish (616,128 177x33): keep the clipboard, quit.
x11_click 704 144
x11_answer 'Confirm clear clipboard!' n
x11_answer 'Confirm' Return
x11_answer 'Thank You' Return
x11_expect_clean_exit
echo "airports window test passed"
