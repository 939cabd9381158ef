#!/usr/bin/env bash
# Builds the Debian package from the build tree with CPack and checks what it holds and depends
# on, then installs it with dpkg into a scratch root folder (never onto the machine), validates
# the desktop entries and AppStream files of the program and of the airports window, the manual
# pages and the import tool's polkit action there, and runs the X11 smoke test against
# the installed program: started by name through the link on the PATH, reading the data file
# through the link in its folder. Then it puts a data file of the user's own in place of the
# shipped one, installs the same package again and a newer version of it, and checks that the
# user's file is still there and is the one the program reads.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR APP_ID
# Exit status 77 means a needed tool is missing and the test is skipped; that is decided before
# the first check, so a skip never hides checks that ran.
set -euo pipefail

build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
app_id=$3

# The package's tools, then those of the window check (smoke_test.sh), which runs the installed
# program in a mount namespace of its own (unshare).
# shellcheck source=package_support.sh
source "$(dirname "$0")/package_support.sh"
require_tools cpack dpkg dpkg-deb dpkg-query dpkg-shlibdeps desktop-file-validate appstreamcli man \
  xmllint xmlcatalog Xvfb xdotool xclip xdpyinfo import timeout unshare

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build_package "$build" "$work"
echo "package: $(basename "$deb")"

# Name, version, section and dependencies.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = random-quorvel ] || fail "package name $(field Package)"
[ "$(field Version)" = 1.00 ] || fail "package version $(field Version)"
[ "$(field Section)" = games ] || fail "package section $(field Section)"
depends=$(field Depends)
echo "depends: $depends"
for needed in libqt6core6 libqt6gui6 libqt6widgets6 fonts-inconsolata fonts-liberation; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
# The airports window writes the shared data file through pkexec where it is installed.
recommends=$(field Recommends)
grep -qE "(^|, )pkexec( |,|$)" <<<"$recommends" || fail "Recommends lacks pkexec: $recommends"

# Contents: the commands in /usr/games, the programs and the link to their data file in one folder
# under /usr/lib/games, the data file itself as a configuration file under /etc, manual pages in
# section 6, the desktop files of both programs, the polkit action of the import tool; nothing
# from the tests or benchmarks.
data_conffile="/etc/random-quorvel/airports.txt"
shipped_copy="/usr/share/games/random-quorvel/shipped airports.txt"
dpkg-deb -c "$deb" >"$work/contents"
expected=(
  ".$shipped_copy"
  "./usr/lib/games/random-quorvel/random-quorvel"
  "./usr/lib/games/random-quorvel/fs10 Airports.txt -> $data_conffile"
  ".$data_conffile"
  "./usr/games/random-quorvel -> ../lib/games/random-quorvel/random-quorvel"
  "./usr/lib/games/random-quorvel/random-quorvel-airports"
  "./usr/games/random-quorvel-airports -> ../lib/games/random-quorvel/random-quorvel-airports"
  "./usr/games/random-quorvel-import"
  "./usr/share/man/man6/random-quorvel.6.gz"
  "./usr/share/man/man6/random-quorvel-airports.6.gz"
  "./usr/share/man/man6/random-quorvel-import.6.gz"
  "./usr/share/applications/$app_id.desktop"
  "./usr/share/applications/$app_id.Airports.desktop"
  "./usr/share/metainfo/$app_id.metainfo.xml"
  "./usr/share/metainfo/$app_id.Airports.metainfo.xml"
  "./usr/share/polkit-1/actions/$app_id.import.policy"
  "./usr/share/icons/hicolor/scalable/apps/$app_id.svg"
  "./usr/share/doc/random-quorvel/copyright"
  "./usr/share/doc/random-quorvel/changelog.gz"
)
for size in 16 24 32 48 64 128 256; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for entry in "${expected[@]}"; do
  grep -qxF -- "$entry" <(sed -E 's/^([^ ]+ +){5}//' "$work/contents") ||
    fail "the package lacks $entry"
done
sed -E 's/^([^ ]+ +){5}//' "$work/contents" >"$work/paths"
if grep -vE '^\./usr/|^\./etc/random-quorvel/' "$work/paths" | grep -vxE '\./|\./etc/' >"$work/outside"; then
  fail "files outside /usr and /etc/random-quorvel: $(cat "$work/outside")"
fi
if grep -E '_test|bench|fuzz|/usr/local/|/usr/bin/' "$work/paths" >"$work/stray"; then
  fail "files that do not belong in the package: $(cat "$work/stray")"
fi
echo "contents: $(wc -l <"$work/contents") entries as expected"
# The shipped airports' second copy belongs to root and is written by no one but dpkg.
grep -qE "^-rw-r--r-- root/root .* \.$shipped_copy\$" "$work/contents" ||
  fail "the copy of the shipped airports is not root's, mode 0644: $(grep -F "$shipped_copy" "$work/contents")"
conffiles=$(dpkg-deb -I "$deb" conffiles) || fail "the package has no conffiles list"
[ "$conffiles" = "$data_conffile" ] || fail "conffiles list \"$conffiles\", not the data file"

# Installed with dpkg into a scratch root: its own database, no root privileges needed, the
# dependencies left to the machine (they are installed here), no questions asked: a question
# would read the end of stdin and fail.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status"
install_package() {
  dpkg --root="$root" --admindir="$root/var/lib/dpkg" --force-not-root --force-depends \
    --log="$work/dpkg.log" --install "$1" </dev/null >"$work/dpkg.out" 2>&1 ||
    { cat "$work/dpkg.out" >&2; fail "dpkg did not install $(basename "$1")"; }
  grep -E '^(Unpacking|Setting up) ' "$work/dpkg.out"
}
install_package "$deb"
status=$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status} ${Version}' random-quorvel)
[ "$status" = "install ok installed 1.00" ] || fail "dpkg reports \"$status\""
dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Conffiles}\n' random-quorvel |
  grep -qF " $data_conffile " || fail "dpkg did not register the data file as a conffile"

data="$root$data_conffile"
link="$root/usr/lib/games/random-quorvel/fs10 Airports.txt"
cmp "$data" "$source_dir/data/fs10 Airports.txt" ||
  fail "the installed data file is not the shipped one"
cmp "$root$shipped_copy" "$source_dir/data/fs10 Airports.txt" ||
  fail "the installed copy of the shipped airports is not the shipped file"
# The installed import tool finds the copy from its own folder, names it with its number of
# airports and with the command that reads it back byte for byte.
records=$(tr -d '\r' <"$source_dir/data/fs10 Airports.txt" | grep -cx '{')
grouped=$(sed -E ':a; s/^([0-9]+)([0-9]{3})/\1,\2/; ta' <<<"$records")
described="The $grouped airports that come with the program"
HOME="$work" "$root/usr/games/random-quorvel-import" --find-simulators >"$work/find.txt"
grep -qxF "$described: \"$root$shipped_copy\"" "$work/find.txt" ||
  fail "--find-simulators does not name the shipped airports as \"$described\": $(cat "$work/find.txt")"
"$root/usr/games/random-quorvel-import" --data-file "$root$shipped_copy" --output "$work/copy.txt" \
  >"$work/copy.log" 2>&1 || { cat "$work/copy.log" >&2; fail "the import tool cannot read the copy"; }
cmp "$work/copy.txt" "$root$shipped_copy" || fail "the copy read back is not the shipped file"
[ "$(readlink "$link")" = "$data_conffile" ] ||
  fail "the program's data file is no link to $data_conffile"
for size in 16 48 256; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is no PNG"
done
# The desktop entries and AppStream files of the program and of the airports window: valid,
# with the installed icon, starting the installed command, each AppStream file launching its
# own desktop entry.
for id in "$app_id" "$app_id.Airports"; do
  entry="$root/usr/share/applications/$id.desktop"
  grep -qxF "Icon=$app_id" "$entry" || fail "the desktop entry $id does not name the installed icon"
  desktop-file-validate "$entry" >"$work/desktop.log" 2>&1 ||
    { cat "$work/desktop.log" >&2; fail "the desktop entry $id is not valid"; }
  if [ -s "$work/desktop.log" ]; then
    cat "$work/desktop.log" >&2
    fail "desktop-file-validate has remarks on $id"
  fi
  command=$(sed -n 's/^Exec=//p' "$entry")
  [ -x "$root/usr/games/$command" ] || fail "the desktop entry $id starts \"$command\", not installed"
  metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
  appstreamcli validate --no-net "$metainfo" || fail "the AppStream file $id is not valid"
  grep -qF ">$id.desktop</launchable>" "$metainfo" ||
    fail "the AppStream file $id does not launch its desktop entry"
done
grep -qxF "Name=Random Quorvel V2 airports" "$root/usr/share/applications/$app_id.Airports.desktop" ||
  fail "the airports window's desktop entry has another name"

# The polkit action: pkexec runs the import tool only at the path the package puts it, and the
# message names the data file that it replaces for every user.
"$source_dir/tests/package/polkit_action_check.sh" \
  "$root/usr/share/polkit-1/actions/$app_id.import.policy" /usr/games/random-quorvel-import \
  "$data_conffile" || fail "the polkit action does not fit the package"
if [ ! -f "$root/usr/games/random-quorvel-import" ] || [ -L "$root/usr/games/random-quorvel-import" ]; then
  fail "/usr/games/random-quorvel-import, the polkit action's program, is no file of its own"
fi

# The manual pages render without a remark from man or groff, with their name and what they are
# about: the program's page names its data file, the import tool's holds its --help options.
for page in random-quorvel random-quorvel-airports random-quorvel-import; do
  file="$root/usr/share/man/man6/$page.6.gz"
  MANWIDTH=80 man --warnings -l "$file" >"$work/$page.txt" 2>"$work/$page.err" ||
    { cat "$work/$page.err" >&2; fail "man cannot show $page"; }
  if [ -s "$work/$page.err" ]; then
    cat "$work/$page.err" >&2
    fail "man has remarks on $page"
  fi
  grep -q "^ *$page - " "$work/$page.txt" || fail "the page of $page does not name it"
done
grep -qF "/etc/random-quorvel/airports.txt" "$work/random-quorvel.txt" ||
  fail "the program's page does not name its data file"
grep -qF "random-quorvel-import(6)" "$work/random-quorvel.txt" ||
  fail "the program's page does not point to the import tool"
# The page names ~/.config as the user reads it, not expanded.
# shellcheck disable=SC2088
for named in "$data_conffile" pkexec sudo '~/.config' "random-quorvel(6)" "random-quorvel-import(6)"; do
  grep -qF -- "$named" <(tr -s ' \n' ' ' <"$work/random-quorvel-airports.txt") ||
    fail "the airports window's page does not name $named"
done
"$root/usr/games/random-quorvel-import" --help >"$work/import-help.txt"
mapfile -t options < <(grep -oE '^  --[a-z-]+' "$work/import-help.txt")
for option in "${options[@]}"; do
  grep -qF -- "$option" "$work/random-quorvel-import.txt" ||
    fail "the import tool's page lacks $option of its --help"
done

# The program as installed, with the shipped data file. Its tools were found above, so a skip
# (77) of the window check is a fault like any other.
window_check() {
  local status=0
  "$source_dir/tests/smoke/smoke_test.sh" --installed "$root/usr/games" "$1" "$root" ||
    status=$?
  [ "$status" -eq 0 ] || fail "the window check of the installed program ended with status $status"
}
window_check "$work/installed.png"

# The user's own file, written by the installed import tool in place of the package's data file,
# leaving out every airport of the shipped file: a pick from it cannot come from the other.
codes_of() {
  tr -d '\r' <"$1" | awk 'prev != "" && $0 == "{" { split(prev, f, ","); print f[1] } { prev = $0 }'
}
codes_of "$source_dir/data/fs10 Airports.txt" >"$work/shipped-codes"
"$root/usr/games/random-quorvel-import" --ourairports "$source_dir/tests/import/fixtures/ourairports" \
  --exclude-list "$work/shipped-codes" --output "$data" >"$work/import.log" 2>&1 ||
  { cat "$work/import.log" >&2; fail "the import tool could not write the user's file"; }
codes_of "$data" >"$work/own-codes"
[ -s "$work/own-codes" ] || fail "the user's file holds no airport: $(cat "$work/import.log")"
if grep -qxFf "$work/shipped-codes" "$work/own-codes"; then
  fail "the user's file shares airports with the shipped one"
fi
cp "$data" "$work/users-file"

# The same package again, then a newer version of it: dpkg keeps the user's file, and the link.
install_package "$deb"
cmp "$data" "$work/users-file" || fail "reinstalling the package replaced the user's data file"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/newer" -D CPACK_PACKAGE_VERSION=1.00+1 \
  >"$work/cpack-newer.log" 2>&1 ||
  { cat "$work/cpack-newer.log" >&2; fail "cpack did not build the newer package"; }
install_package "$(find "$work/newer" -maxdepth 1 -name '*.deb')"
grep -qF "upgrade random-quorvel:$(dpkg --print-architecture) 1.00 1.00+1" "$work/dpkg.log" ||
  fail "dpkg did not upgrade from 1.00 to 1.00+1: $(cat "$work/dpkg.log")"
cmp "$data" "$work/users-file" || fail "upgrading the package replaced the user's data file"
[ "$(readlink "$link")" = "$data_conffile" ] || fail "the link to the data file is gone"

# And the program reads the user's file: the code it copies is one of the user's airports.
window_check "$work/own.png" | tee "$work/smoke-own.log"
copied=$(sed -n 's/^clipboard: //p' "$work/smoke-own.log")
grep -qxF -- "$copied" "$work/own-codes" ||
  fail "the program copied \"$copied\", which is not from the user's data file"
echo "package test passed"
