# SPDX-License-Identifier: GPL-2.0-or-later
# The cross build for Windows runs its executables under Wine: CTest and the tests' own scripts
# start them through CMAKE_CROSSCOMPILING_EMULATOR, a script written into the build folder.
# Wine keeps its prefix (the simulated C: drive and registry) inside the build folder, so nothing
# touches ~/.wine. It gets no display, so that nothing can open a window, unless the caller sets
# QUORVEL_WINE_DISPLAY=1: the window's tests then run on the caller's DISPLAY, in a prefix of
# their own (wine-prefix-x11), since Wine ties a prefix's desktop and clipboard to one display.
# It runs in a UTF-8 locale, so that arguments such as "Zürich" reach the program as typed
# whatever the caller's locale. "run-under-wine --end" ends every Wine process of the prefix;
# "run-under-wine --wait" waits until every one of them has ended by itself.
# Wine's own messages are off, unless QUORVEL_WINEDEBUG gives channels to trace.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(QUORVEL_WINE NAMES wine wine64 wine-stable REQUIRED)
  set(quorvel_wine_run "${PROJECT_BINARY_DIR}/run-under-wine")
  # WINEDLLOVERRIDES: no offer to install Mono or Gecko into the new prefix.
  find_program(QUORVEL_WINESERVER NAMES wineserver wineserver-stable REQUIRED)
  file(WRITE "${quorvel_wine_run}" "#!/bin/sh
# Runs a Windows program of this build under Wine (written by cmake/WindowsCross.cmake).
if [ \"\${QUORVEL_WINE_DISPLAY:-}\" = 1 ] && [ -n \"\${DISPLAY:-}\" ]; then
  export WINEPREFIX='${PROJECT_BINARY_DIR}/wine-prefix-x11'
else
  unset DISPLAY
  export WINEPREFIX='${PROJECT_BINARY_DIR}/wine-prefix'
fi
unset WAYLAND_DISPLAY
export WINEDEBUG=\"\${QUORVEL_WINEDEBUG:--all}\" WINEDLLOVERRIDES='mscoree,mshtml=' LC_ALL=C.UTF-8
if [ \"\${1:-}\" = --end ]; then
  exec '${QUORVEL_WINESERVER}' -k
fi
if [ \"\${1:-}\" = --wait ]; then
  exec '${QUORVEL_WINESERVER}' -w
fi
exec '${QUORVEL_WINE}' \"$@\"
")
  file(CHMOD "${quorvel_wine_run}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${quorvel_wine_run}")
endif()
