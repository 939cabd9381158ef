#!/usr/bin/env bash
# Starts the real program in a virtual X server and drives it like a user: Generate New without
# the data file (one error box, the window stays), then with a small data file beside it and the
# copy question answered Yes, a web link, then Finish with Yes to both questions. Checks the
# clipboard, the opened address and the exit status, and saves a screenshot of the window after
# the Generate.
# Usage: smoke_test.sh PROGRAM DATA_FILE SCREENSHOT
#        (a copy of PROGRAM runs in a folder of its own, DATA_FILE beside it)
#    or: smoke_test.sh --installed BIN_DIR SCREENSHOT [ROOT]
#        (an installed copy: random-quorvel started by name from BIN_DIR, where the link on the
#        PATH stands, reading the data file in its real executable's folder, which may be a link.
#        With ROOT, the folder a package was installed into with dpkg --root: absolute links are
#        followed inside ROOT, and the program runs in a private mount namespace where ROOT's
#        /etc lies over the machine's, so that its data file link into /etc leads into ROOT.)
# Exit status 77 means a needed tool is missing and the test is skipped.
set -euo pipefail

# shellcheck source=../x11/x11_session.sh
source "$(dirname "$0")/../x11/x11_session.sh"
require_tools Xvfb xdotool xclip xdpyinfo import timeout

mkdir -p "$work/bin"
if [ "$1" = "--installed" ]; then
  bin_dir=$(cd "$2" && pwd)
  screenshot=$3
  root=${4:-}
  if [ -n "$root" ]; then root=$(cd "$root" && pwd); fi
  # Follows the links of a path's last part the way the system would with $root as its top
  # folder (links in the folders on the way are not followed; the package has none there).
  resolve() {
    local path=$1 target hops=0
    while [ -L "$path" ]; do
      target=$(readlink "$path")
      case $target in
        /*) path="$root$target" ;;
        *) path="$(dirname "$path")/$target" ;;
      esac
      hops=$((hops + 1))
      [ "$hops" -le 40 ] || fail "too many links from $1"
    done
    printf '%s\n' "$path"
  }
  [ -x "$bin_dir/random-quorvel" ] || fail "no random-quorvel in $bin_dir"
  app_dir=$(cd "$(dirname "$(resolve "$bin_dir/random-quorvel")")" && pwd)
  data_name="$app_dir/fs10 Airports.txt"
  data=$(resolve "$data_name")
  [ -f "$data" ] || fail "no data file in the installed program's folder $app_dir"
  x11_program=random-quorvel
  if [ -n "$root" ]; then
    # in-root runs a command (the program unless given) in a mount namespace of its own, where an
    # overlay shows ROOT's /etc over the machine's; unprivileged, a user namespace of its own
    # allows the mount. Nothing changes outside that namespace.
    userns=""
    [ "$(id -u)" -eq 0 ] || userns="--user --map-root-user"
    cat >"$work/in-root" <<SCRIPT
#!/bin/sh
[ \$# -gt 0 ] || set -- random-quorvel
exec unshare $userns --mount --propagation private sh -c \
  'mount -t overlay overlay -o "lowerdir=\$0/etc:/etc" /etc && exec "\$@"' '$root' "\$@"
SCRIPT
    chmod +x "$work/in-root"
    "$work/in-root" test -f "$data_name" >"$work/in-root.log" 2>&1 ||
      fail "the data file in $app_dir leads to no file with $root/etc over /etc:" \
        "$(cat "$work/in-root.log")"
    x11_program="$work/in-root"
  fi
  path_dirs="$work/bin:$bin_dir"
else
  program=$1
  screenshot=$3
  # The program reads "fs10 Airports.txt" beside its executable.
  app_dir="$work/app"
  mkdir -p "$app_dir"
  cp "$program" "$app_dir/random-quorvel"
  cp "$2" "$app_dir/fs10 Airports.txt"
  data="$app_dir/fs10 Airports.txt"
  data_name=$data
  path_dirs="$work/bin"
fi
# The ICAO codes the program may pick: field 0 of every line before a "{" line.
codes=$(tr -d '\r' <"$data" | awk 'prev != "" && $0 == "{" { split(prev, f, ","); print f[1] } { prev = $0 }')

x11_start_display

# Under X11 the desktop's browser is started through the first xdg-open on PATH.
cat >"$work/bin/xdg-open" <<SCRIPT
#!/bin/sh
echo "\$1" >>"$work/opened-urls"
SCRIPT
chmod +x "$work/bin/xdg-open"

x11_start_program "$path_dirs:$PATH"

# Visible top-level windows other than the main window.
others() {
  xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vxF "$window" || true
}
[ -z "$(others)" ] || fail "a box is open before any click: $(others)"

# Generate New (0,128 177x33) without the data file (the name the program opens, file or link):
# one error box, then nothing more, and the window stays.
mv "$data_name" "$work/away.txt"
x11_click 88 144
timeout 10 bash -c "until xdotool search --onlyvisible --name '^Random Quorvel V2 - error\$' >/dev/null 2>&1; do sleep 0.1; done" ||
  fail "no error box after Generate New without the data file; open: $(others)"
boxes=$(others | wc -l)
[ "$boxes" -eq 1 ] || fail "$boxes boxes open instead of one error box"
x11_answer 'Random Quorvel V2 - error' Return
sleep 0.5
[ -z "$(others)" ] || fail "another box opened after the error box"
kill -0 "$app_pid" 2>/dev/null || fail "the program ended after the error box"
xdotool search --onlyvisible --name '^Random Quorvel V2$' | grep -qxF "$window" ||
  fail "the window is gone after the error box"
mv "$work/away.txt" "$data_name"

# Generate New again, now with the file: copy the code (Yes), then the notice.
x11_click 88 144
x11_answer 'Confirm copy data!' Return
x11_answer 'Copied to clipboard successfully!' Return

copied=$(xclip -o -selection clipboard 2>/dev/null || true)
grep -qxF -- "$copied" <<<"$codes" || fail "clipboard holds \"$copied\", not one of the file's codes"
echo "clipboard: $copied"

sleep 0.3
x11_screenshot "$window" "$screenshot" || fail "no screenshot"
echo "screenshot: $screenshot"

# The Avsim link (184,136 41x25) opens its address and shows nothing.
x11_click 204 148
timeout 10 bash -c "until [ -s '$work/opened-urls' ]; do sleep 0.1; done" || fail "no address was opened"
grep -qxF 'https://www.avsim.com/' "$work/opened-urls" || fail "opened $(cat "$work/opened-urls")"

# Finish (616,128 177x33): empty the clipboard, then quit.
x11_click 704 144
x11_answer 'Confirm clear clipboard!' Return
x11_answer 'Clipboard cleared successfully!' Return
left=$(xclip -o -selection clipboard 2>/dev/null || true)
[ -z "$left" ] || fail "the clipboard still holds \"$left\""
x11_answer 'Confirm' Return
x11_answer 'Thank You' Return

x11_expect_clean_exit
echo "smoke test passed"
