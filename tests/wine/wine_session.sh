# SPDX-License-Identifier: GPL-2.0-or-later
# Shared steps of the Windows program's real-window checks under Wine: the X11 steps (a private
# Xvfb display, windows found by their titles, boxes answered from the keyboard) with the program
# started through the build's Wine launcher on that display, from a folder whose name is not
# ASCII. Sourced after setting $launcher to the build's run-under-wine.

# shellcheck source=../x11/x11_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../x11/x11_session.sh"

# Wine keeps one desktop and clipboard per prefix and display: every Wine process of the prefix
# ends with the check, so that the next check starts afresh on its own display.
wine_cleanup() {
  if [ -n "${DISPLAY:-}" ]; then "$launcher" --end >/dev/null 2>&1 || true; fi
  x11_cleanup
}
trap wine_cleanup EXIT

# Starts a private Xvfb with the screen $1 (x11_start_display's unless given), and
# Wine's desktop on it.
wine_start_display() {
  x11_start_display "$@"
  export QUORVEL_WINE_DISPLAY=1
  "$launcher" wineboot --init >"$work/wineboot.log" 2>&1 ||
    fail "Wine's prefix did not start: $(cat "$work/wineboot.log")"
  # Xvfb runs no window manager, and Wine waits up to two seconds for one each time it shows or
  # hides a window it leaves to the manager: Wine places the windows itself here.
  "$launcher" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 ||
    fail "cannot set Wine's X11 driver"
}

# Makes x11_start_program start the Windows program $1 under Wine. Qt's platform is Windows' own
# there: the X11 name must not reach it.
wine_use_program() {
  cat >"$work/start-under-wine" <<SCRIPT
#!/bin/sh
unset QT_QPA_PLATFORM
exec '$launcher' '$1'
SCRIPT
  chmod +x "$work/start-under-wine"
  x11_program="$work/start-under-wine"
}

# Puts a copy of the Windows program $1 into $2 (made if missing) and starts that copy from then on.
wine_install_program() {
  mkdir -p "$2"
  cp "$1" "$2/random-quorvel.exe"
  wine_use_program "$2/random-quorvel.exe"
}

# The name under which a Windows program finds the file or folder $1 (absolute): Wine's drive Z:
# is the root folder.
windows_path() { printf 'Z:%s\n' "${1//\//\\}"; }

# The titles of the visible top-level windows, on one line.
window_titles() {
  local id titles=()
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    titles+=("\"$(xdotool getwindowname "$id" 2>/dev/null || true)\"")
  done
  echo "${titles[*]:-none}"
}

# Visible top-level windows other than the main window.
others() {
  xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vxF "$window" || true
}
