#!/usr/bin/env bash
# The Windows zip and installer of this build, made with CPack and used under Wine as a user
# would, in a real window:
# - the zip unpacked into a folder named "Zürich 東京" runs to a Generate that copies a code of
#   its data file; the import tool beside it replaces that file, and the next Generate, in the
#   same run, copies a code of the new one;
# - both hold random-quorvel-airports.exe beside the program (not started here), and the shipped
#   airports a second time as "shipped airports.txt", which the import tool beside it finds and
#   reads back byte for byte;
# - the installer run silently installs for the user alone into %LOCALAPPDATA%\Programs, with
#   Start-menu entries for the program and for the airports window and an entry among the
#   installed programs, and the installed program runs to a Generate;
# - the installer marks the copy of the shipped airports read-only and replaces it all the same
#   on a second install;
# - a data file the user replaced survives a second silent install, the shipped one going beside
#   it; the silent uninstaller removes the programs, the read-only copy, both Start-menu entries
#   and the entry among the installed programs, and leaves the user's data file;
# - installed afresh and uninstalled, nothing of the program is left.
# Usage: package_under_wine.sh LAUNCHER CPACK BUILD_DIR APT_DAT
# Exit status 77 means a needed tool is missing and the test is skipped.
set -euo pipefail

launcher=$1
cpack=$2
build_dir=$3
apt_dat=$4

# shellcheck source=wine_session.sh
source "$(dirname "$0")/wine_session.sh"
require_tools Xvfb xdotool xclip xdpyinfo unzip timeout makensis strings

echo "== packages =="
"$cpack" --config "$build_dir/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1 ||
  fail "CPack did not make the packages: $(cat "$work/cpack.log")"
zip=$(find "$work/packages" -maxdepth 1 -name 'random-quorvel-*-win64.zip')
installer=$(find "$work/packages" -maxdepth 1 -name 'random-quorvel-*-win64.exe')
[ -f "$zip" ] && [ -f "$installer" ] || fail "missing packages: $(ls "$work/packages")"
shipped="$work/shipped.txt"
unzip -p "$zip" '*/fs10 Airports.txt' >"$shipped"
[ -s "$shipped" ] || fail "the zip holds no data file"
copy_name='shipped airports.txt'
unzip -p "$zip" "*/$copy_name" >"$work/copy.txt"
cmp -s "$shipped" "$work/copy.txt" || fail "the zip's $copy_name is not the shipped data file"
records=$(tr -d '\r' <"$shipped" | grep -cx '{')
grouped=$(sed -E ':a; s/^([0-9]+)([0-9]{3})/\1,\2/; ta' <<<"$records")

wine_start_display

# Generate New (0,128 177x33), Yes to the copy question; the clipboard then holds one of the
# codes of data file $1.
generate_copies_code_of() {
  x11_click 88 144
  x11_answer 'Confirm copy data!' Return
  x11_answer 'Copied to clipboard successfully!' Return
  local copied
  copied=$(clipboard)
  grep -qxF -- "$copied" <<<"$(codes_of "$1")" ||
    fail "the clipboard holds \"$copied\", not one of the codes of $1"
  echo "clipboard: $copied"
}

# Finish (616,128 177x33) with No to emptying the clipboard and Yes to quitting.
finish() {
  x11_click 704 144
  x11_answer 'Confirm clear clipboard!' n
  x11_answer 'Confirm' Return
  x11_answer 'Thank You' Return
  x11_expect_clean_exit
}

# The Unix path of Windows environment variable $1 in Wine's prefix.
windows_folder() {
  local windows
  windows=$("$launcher" cmd /c echo "%$1%" | tr -d '\r')
  "$launcher" winepath -u "$windows" | tr -d '\r'
}

echo "== the zip, unpacked into a folder that is not ASCII =="
mkdir -p "$work/Zürich 東京"
unzip -q "$zip" -d "$work/Zürich 東京"
unpacked=$(find "$work/Zürich 東京" -mindepth 1 -maxdepth 1 -type d)
for name in random-quorvel.exe random-quorvel-airports.exe random-quorvel-import.exe README.txt \
  'fs10 Airports.txt' licences/COPYING.txt licences/data-file.md licences/LiberationSansNarrow.txt; do
  [ -f "$unpacked/$name" ] || fail "the zip's folder has no $name"
done
# The import tool beside the copy names it, with its number of airports, and reads it back.
(cd "$unpacked" && "$launcher" random-quorvel-import.exe --find-simulators) >"$work/find.txt" 2>&1 ||
  fail "--find-simulators failed: $(cat "$work/find.txt")"
grep -qF "The $grouped airports that come with the program: " "$work/find.txt" ||
  fail "--find-simulators does not name the shipped airports: $(cat "$work/find.txt")"
(cd "$unpacked" && "$launcher" random-quorvel-import.exe --data-file "$copy_name" \
  --output 'read back.txt') >"$work/read-back.log" 2>&1 ||
  fail "the import tool could not read $copy_name: $(cat "$work/read-back.log")"
cmp -s "$shipped" "$unpacked/read back.txt" || fail "$copy_name read back is not the shipped file"
rm "$unpacked/read back.txt"
wine_use_program "$unpacked/random-quorvel.exe"
x11_start_program
generate_copies_code_of "$shipped"
# The import tool writes a data file of its own over the shipped one, while the program runs.
(cd "$unpacked" && "$launcher" random-quorvel-import.exe --apt-dat "$apt_dat" \
  --output 'fs10 Airports.txt') >"$work/import.log" 2>&1 ||
  fail "the import tool did not replace the data file: $(cat "$work/import.log")"
cmp -s "$shipped" "$unpacked/fs10 Airports.txt" && fail "the import tool left the shipped file"
cp "$unpacked/fs10 Airports.txt" "$work/imported.txt"
generate_copies_code_of "$work/imported.txt"
finish

echo "== the installer, run silently =="
local_app_data=$(windows_folder LOCALAPPDATA)
programs=$(windows_folder APPDATA)/Microsoft/Windows/Start\ Menu/Programs
installed="$local_app_data/Programs/Random Quorvel V2"
shortcut="$programs/Random Quorvel V2.lnk"
airports_shortcut="$programs/Random Quorvel V2 airports.lnk"
# A run that stopped halfway may have left an installation in the shared prefix.
rm -rf "$installed" "$shortcut" "$airports_shortcut"
"$launcher" reg delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\RandomQuorvelV2' \
  /f >/dev/null 2>&1 || true

installed_programs() { "$launcher" uninstaller --list 2>/dev/null | tr -d '\r'; }

"$launcher" "$installer" /S || fail "the silent install failed"
for name in random-quorvel.exe random-quorvel-airports.exe random-quorvel-import.exe README.txt \
  Uninstall.exe licences/COPYING.txt; do
  [ -f "$installed/$name" ] || fail "the installation has no $name"
done
cmp -s "$shipped" "$installed/fs10 Airports.txt" || fail "the installed data file is not the shipped one"
cmp -s "$shipped" "$installed/$copy_name" || fail "the installed $copy_name is not the shipped file"
# Wine keeps Windows' read-only attribute as a file without write permission.
read_only() { [[ $(stat -c %A "$1") != *w* ]]; }
read_only "$installed/$copy_name" || fail "the installer left $copy_name writable: $(stat -c %A "$installed/$copy_name")"
[ -f "$shortcut" ] || fail "no Start-menu entry at $shortcut"
[ -f "$airports_shortcut" ] || fail "no Start-menu entry at $airports_shortcut"
# Each entry starts its own program: the link holds the target's path, in ANSI or UTF-16 text.
shortcut_targets() { { strings -a "$1"; strings -a -e l "$1"; } | grep -oiE '[a-z-]+\.exe' | sort -u; }
[ "$(shortcut_targets "$shortcut")" = random-quorvel.exe ] ||
  fail "the Start-menu entry of the program starts: $(shortcut_targets "$shortcut")"
[ "$(shortcut_targets "$airports_shortcut")" = random-quorvel-airports.exe ] ||
  fail "the Start-menu entry of the airports window starts: $(shortcut_targets "$airports_shortcut")"
installed_programs | grep -q 'Random Quorvel V2' ||
  fail "not among the installed programs: $(installed_programs)"

wine_use_program "$installed/random-quorvel.exe"
x11_start_program
generate_copies_code_of "$shipped"
finish

echo "== a second install keeps the user's data file =="
cp "$work/imported.txt" "$installed/fs10 Airports.txt"
"$launcher" "$installer" /S || fail "the second silent install failed"
cmp -s "$work/imported.txt" "$installed/fs10 Airports.txt" ||
  fail "the second install replaced the user's data file"
cmp -s "$shipped" "$installed/fs10 Airports.txt.new" ||
  fail "the second install did not put the shipped data file beside the user's"
cmp -s "$shipped" "$installed/$copy_name" || fail "the second install lost $copy_name"
read_only "$installed/$copy_name" || fail "the second install left $copy_name writable"

# The Wine processes still running, one per line.
wine_processes() { ps -eo pid=,args= | grep -iF '.exe' | grep -vF grep || echo none; }

# Waits until the uninstaller, which goes on from a copy of itself in TEMP, is done, and until
# that copy has ended: an uninstaller started while the last one's copy still runs cannot make
# its own copy, and fails at once.
uninstall_silently() {
  local status=0
  "$launcher" "$installed/Uninstall.exe" /S || status=$?
  [ "$status" = 0 ] ||
    fail "the silent uninstall failed (exit status $status); Wine processes: $(wine_processes)"
  timeout 60 bash -c "while [ -e '$installed/Uninstall.exe' ] || [ -e '$shortcut' ] ||
    [ -e '$airports_shortcut' ]; do sleep 0.2; done" ||
    fail "the uninstaller left Uninstall.exe or a Start-menu entry"
  timeout 30 bash -c "while '$launcher' uninstaller --list 2>/dev/null | grep -q 'Random Quorvel V2'; do sleep 0.5; done" ||
    fail "still among the installed programs after the uninstall"
  timeout 60 "$launcher" --wait ||
    fail "the uninstaller's copy did not end within 60 s; Wine processes: $(wine_processes)"
}

echo "== the uninstaller keeps the user's data file =="
uninstall_silently
left=$(cd "$installed" && find . -mindepth 1 | sort)
[ "$left" = './fs10 Airports.txt' ] || fail "after the uninstall, the folder holds: $left"
cmp -s "$work/imported.txt" "$installed/fs10 Airports.txt" ||
  fail "the uninstaller changed the user's data file"

echo "== installed afresh and uninstalled, nothing is left =="
rm -rf "$installed"
"$launcher" "$installer" /S || fail "the fresh silent install failed"
uninstall_silently
[ ! -e "$installed" ] || fail "the uninstaller left: $(cd "$installed" && find . -mindepth 1)"

echo "packages under Wine: passed"
