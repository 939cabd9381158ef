#!/usr/bin/env bash
# The Windows airports window in a real window under Wine, driven from the keyboard like a user
# from a folder named "Zürich 東京" that also holds random-quorvel.exe and the import tool:
# "Add…" → "apt.dat file…" with the Windows file dialog, Near EGLL from 0 to 200 NM, then Write.
# The counts in the title must be the numbers the Windows import tool writes for the same choices,
# and the data file beside random-quorvel.exe must become the tool's file byte for byte. Then
# random-quorvel.exe picks an airport with Generate New and Yes to the copy question: the code
# that Wine hands to the X clipboard must be one of the written file's, within 200 NM of EGLL by
# the file's own positions. Saves a screenshot of the airports window once the count is shown.
# Usage: airports_window_under_wine.sh LAUNCHER PROGRAM AIRPORTS_PROGRAM IMPORT_TOOL SEND_CLOSE
#                                      DATA_FILE APT_DAT SCREENSHOT
# Exit status 77 means a needed tool is missing and the test is skipped.
set -euo pipefail

launcher=$1
program=$2
airports_program=$3
import_tool=$4
send_close=$5
data=$6
apt_dat=$7
screenshot=$8

# shellcheck source=wine_session.sh
source "$(dirname "$0")/wine_session.sh"
# Missing inputs are a fault of the build or the workplace, never a reason to skip.
for input in "$program" "$airports_program" "$import_tool" "$send_close" "$data" "$apt_dat"; do
  [ -f "$input" ] || fail "no file $input"
done
require_tools Xvfb xdotool xclip xdpyinfo import timeout awk cmp stat

# The choice of the whole check, as the import tool takes it.
near=EGLL
max_nm=200

app_dir="$work/Zürich 東京"
mkdir -p "$app_dir"
cp "$program" "$app_dir/random-quorvel.exe"
cp "$airports_program" "$app_dir/random-quorvel-airports.exe"
cp "$import_tool" "$app_dir/random-quorvel-import.exe"
data_file="$app_dir/fs10 Airports.txt"
cp "$data" "$data_file"

# The window is 1240x820 with Wine's frame around it: a screen that holds all of it.
wine_start_display 1400x900x24
# The prefix stays between runs: the choice an earlier run remembered (QSettings, in the
# registry) goes, so that the window starts with no source.
"$launcher" reg delete 'HKCU\Software\random-quorvel' /f >/dev/null 2>&1 || true

# What the Windows import tool writes for the same choice, and with no filter, into files of its
# own: the number it reports must be the number of records in its file.
import_count() {
  local output=$1
  shift
  "$launcher" "$(windows_path "$app_dir/random-quorvel-import.exe")" \
    --apt-dat "$(windows_path "$apt_dat")" "$@" --output "$(windows_path "$output")" \
    >"$work/import.log" 2>&1 || fail "the import tool failed: $(cat "$work/import.log")"
  local wrote
  wrote=$(tr -d '\r' <"$work/import.log" | sed -n 's/^Wrote \([0-9][0-9]*\) airports.*/\1/p')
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

wine_use_program "$app_dir/random-quorvel-airports.exe"
x11_title='Random Quorvel V2 airports'
x11_start_program

counted() { [ -n "$(airports_title_count)" ]; }
count_is() { [ "$(airports_title_count)" = "$1" ]; }
popup_open() { [ -n "$(others)" ]; }
replaced() { [ "$(stat -c %i "$data_file")" != "$before" ] && [ ! -e "$data_file.partial" ]; }
[ -z "$(airports_title_count)" ] || fail "a count is shown before any source is read: \"$(x11_window_title)\""
[ -z "$(others)" ] || fail "a box is open before any key: $(others)"

# Alt+A, the mnemonic of "Add…" alone, opens its menu. Its entries follow the import's source
# table, where the apt.dat file comes second; no entry is current when it opens.
x11_focus
xdotool key alt+a
poll 10 popup_open || fail "Alt+A opened no menu"
xdotool key Down Down Return
# The Windows file dialog (Wine's): the full path in its file name box and Return choose the file.
chooser='^Choose the file \(--apt-dat\)'
poll 15 x11_visible "$chooser" ||
  fail "the second entry of Add… opened no apt.dat file dialog; open: $(others)"
chooser_ready() {
  local dialog
  dialog=$(xdotool search --onlyvisible --name "$chooser" 2>/dev/null | sed -n 1p)
  [ -n "$dialog" ] && x11_has_focus "$dialog"
}
poll 10 chooser_ready || fail "the file dialog did not get the keyboard"
xdotool type --delay 20 "$(windows_path "$apt_dat")"
xdotool key Return
chooser_closed() { ! x11_visible "$chooser"; }
poll 10 chooser_closed || fail "the file dialog did not close after the path and Return"

# The read starts by itself; its end shows the count of every airport read, as many as the
# import tool writes with no filter.
poll 90 counted || fail "no count in the title after reading $apt_dat: \"$(x11_window_title)\""
all=$(airports_title_count)
echo "read: $all airports"
[ "$all" = "$count_all" ] || fail "the title shows \"$(x11_window_title)\" before any filter; the import tool wrote $count_all airports"

# Near (Alt+N), then Tab to "from … NM" and "to … NM".
x11_focus
xdotool key alt+n
xdotool type --delay 20 "$near"
xdotool key Tab ctrl+a
xdotool type --delay 20 0
xdotool key Tab ctrl+a
xdotool type --delay 20 "$max_nm"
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

# Write (Alt+W) replaces the data file in one step (a new file moved over the old one).
before=$(stat -c %i "$data_file")
x11_focus
xdotool key alt+w
poll 30 replaced || fail "Write did not replace $data_file; open: $(others)"
cmp "$expected" "$data_file" || fail "the written file differs from the import tool's"
[ -z "$(others)" ] || fail "a box opened on Write: $(others)"
count_is "$count" || fail "the title changed to \"$(x11_window_title)\" on Write"

# Closed as from the task bar: it asks nothing and ends with status 0.
timeout 30 "$launcher" "$send_close" syscommand "$(x11_window_title)" || fail "the close request was not sent"
x11_expect_clean_exit

# random-quorvel.exe beside it picks from the new file: Generate New (0,128 177x33), Yes to
# copying.
wine_use_program "$app_dir/random-quorvel.exe"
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
echo "airports window under Wine: passed"
