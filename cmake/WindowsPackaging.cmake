# SPDX-License-Identifier: GPL-2.0-or-later
# Shipping for Windows: `cmake --build build-windows --target package` writes
# random-quorvel-<version>-win64.zip (one folder to unpack anywhere) and
# random-quorvel-<version>-win64.exe, an installer for the current user made with NSIS.
# Both hold the programs, the shipped data file and its read-only copy, README.txt and the
# licences.

# The packages carry licence texts from Debian's packages, so they are made by the cross build on
# Debian; a build on Windows itself makes the programs alone.
if(NOT EXISTS /usr/share/common-licenses/GPL-2)
  message(STATUS "No zip or installer from this build: the cross build on Debian makes them")
  return()
endif()

# README.txt for Windows users, with Windows line ends for the oldest Notepad.
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/README.txt.in
               ${PROJECT_BINARY_DIR}/packaging/README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/packaging/README.txt DESTINATION .)

# The licences of everything the executables carry: the project and its data, Qt and the
# libraries built into it, the built-in face, the libraries linked from third_party/, the map's
# land (third_party/world-atlas) and the MinGW-w64 runtime. The texts come from the build
# machine's Debian packages, and from third_party/ for what is kept there.
function(quorvel_install_licence source name)
  if(NOT EXISTS "${source}")
    message(FATAL_ERROR "The licence text ${source} is missing: it ships with the Windows build")
  endif()
  install(FILES "${source}" DESTINATION licences RENAME "${name}")
endfunction()
quorvel_install_licence(/usr/share/common-licenses/GPL-2 COPYING.txt)
quorvel_install_licence(${PROJECT_SOURCE_DIR}/packaging/copyright copyright.txt)
quorvel_install_licence(${PROJECT_SOURCE_DIR}/packaging/windows/licences.txt README.txt)
quorvel_install_licence(/usr/share/doc/fonts-liberation/copyright LiberationSansNarrow.txt)
quorvel_install_licence(/usr/share/doc/libz-mingw-w64-dev/copyright zlib.txt)
quorvel_install_licence(/usr/share/doc/mingw-w64-x86-64-dev/copyright MinGW-w64-runtime.txt)
quorvel_install_licence(${PROJECT_SOURCE_DIR}/third_party/expat/COPYING expat.txt)
quorvel_install_licence(${PROJECT_SOURCE_DIR}/third_party/geographiclib/LICENSE.txt
                        GeographicLib.txt)
quorvel_install_licence(${PROJECT_SOURCE_DIR}/third_party/sqlite/README.md SQLite.md)
quorvel_install_licence(${PROJECT_SOURCE_DIR}/third_party/country-coder/LICENSE.md
                        country-coder.txt)
quorvel_install_licence(${PROJECT_SOURCE_DIR}/third_party/world-atlas/LICENSE world-atlas.txt)
quorvel_install_licence(/usr/share/doc/iso-codes/copyright iso-codes.txt)
quorvel_install_licence(/usr/share/common-licenses/LGPL-2.1 LGPL-2.1.txt)
# Debian's copyright file of the qt6-base source that the static Qt was built from: Qt's own
# licences and those of its built-in zlib, libpng, libjpeg, FreeType, HarfBuzz, PCRE2 and
# double-conversion, with their texts.
quorvel_install_licence(/usr/share/doc/libqt6core6/copyright Qt-sources.txt)
# The licence texts that come with the Qt linked in, where it has them.
get_filename_component(quorvel_qt_root "${Qt6_DIR}/../../.." ABSOLUTE)
if(EXISTS "${quorvel_qt_root}/LICENSES")
  install(DIRECTORY "${quorvel_qt_root}/LICENSES/" DESTINATION licences/Qt)
endif()

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME random-quorvel)
set(CPACK_PACKAGE_VENDOR Dorvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME random-quorvel-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pick a random airport to fly to in your flight simulator")
set(CPACK_STRIP_FILES ON)
# The zip unpacks to one folder named after it (set for the zip alone: the installer has its own
# folder).
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/windows/cpack_options.cmake)

# The installer: the project's own template (packaging/windows/NSIS.template.in), for a per-user
# install without administrator rights that keeps a data file the user has replaced.
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)
set(CPACK_NSIS_PACKAGE_NAME "Random Quorvel V2")
# The name of the shipped airports' read-only copy, which the template marks read-only (CPack
# hands the template its CPACK_ variables alone).
set(CPACK_QUORVEL_SHIPPED_AIRPORTS "${QUORVEL_SHIPPED_AIRPORTS}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Random Quorvel V2")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY RandomQuorvelV2)
set(CPACK_NSIS_DISPLAY_NAME "Random Quorvel V2")
set(CPACK_NSIS_MUI_ICON "${QUORVEL_ICON_FILE}")
set(CPACK_NSIS_MUI_UNIICON "${QUORVEL_ICON_FILE}")
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_RESOURCE_FILE_LICENSE /usr/share/common-licenses/GPL-2)
set(CPACK_NSIS_URL_INFO_ABOUT "${QUORVEL_HOMEPAGE_URL}")
set(CPACK_NSIS_CONTACT "${QUORVEL_CONTACT_ADDRESS}")
find_program(QUORVEL_MAKENSIS makensis)
if(QUORVEL_MAKENSIS)
  set(CPACK_NSIS_EXECUTABLE "${QUORVEL_MAKENSIS}")
else()
  message(WARNING "makensis (Debian package nsis) was not found: the package target fails on "
                  "the installer")
endif()

include(CPack)
