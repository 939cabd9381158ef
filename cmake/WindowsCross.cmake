# SPDX-License-Identifier: GPL-2.0-or-later
# The cross build for Windows runs its executables under Wine: CTest and the tests' own scripts
# start them through CMAKE_CROSSCOMPILING_EMULATOR, a script written into the build folder.
# Wine keeps its prefix (the simulated C: drive and registry) inside the build folder, so nothing
# touches ~/.wine; it gets no display, so nothing can open a window; and it runs in a UTF-8
# locale, so that arguments such as "Zürich" reach the program as typed whatever the caller's
# locale.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(QUORVEL_WINE NAMES wine wine64 wine-stable REQUIRED)
  set(quorvel_wine_run "${PROJECT_BINARY_DIR}/run-under-wine")
  # WINEDLLOVERRIDES: no offer to install Mono or Gecko into the new prefix.
  file(WRITE "${quorvel_wine_run}" "#!/bin/sh
# Runs a Windows program of this build under Wine (written by cmake/WindowsCross.cmake).
unset DISPLAY WAYLAND_DISPLAY
export WINEPREFIX='${PROJECT_BINARY_DIR}/wine-prefix' WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml=' LC_ALL=C.UTF-8
exec '${QUORVEL_WINE}' \"$@\"
")
  file(CHMOD "${quorvel_wine_run}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${quorvel_wine_run}")
endif()
