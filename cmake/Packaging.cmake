# SPDX-License-Identifier: GPL-2.0-or-later
# The Debian package: `cmake --build build --target package` writes random-quorvel_<version>_<arch>.deb.
if(NOT QUORVEL_BUILD_GUI)
  return()
endif()
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/WindowsPackaging.cmake)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME random-quorvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Dorvane)
set(CPACK_PACKAGE_CONTACT "Dorvane <${QUORVEL_CONTACT_ADDRESS}>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Section games, laid out as Debian's policy for games asks: the commands in /usr/games, the
# program's folder in /usr/lib/games, manual pages in section 6. Its users are flight simulator
# pilots; its menu entry is under Games, Simulation.
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Install with DESTDIR and the prefix /usr, so that the install step of the data file sees the
# package's real prefix and puts the file under /etc.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX ${CPACK_PACKAGING_INSTALL_PREFIX})
# The shipped data file is a configuration file: dpkg keeps a version the user changed over
# upgrades and reinstalls, and asks when the shipped one changed as well.
set(quorvel_conffiles "${PROJECT_BINARY_DIR}/debian-control/conffiles")
file(WRITE "${quorvel_conffiles}" "/etc/random-quorvel/airports.txt\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${quorvel_conffiles}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUORVEL_HOMEPAGE_URL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pick a random airport to fly to in your flight simulator")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Random Quorvel V2 picks an airport at random from its data file and shows
its ICAO code, country, position, elevation, airspace class and number of
approach frequencies, with its runways and parking places, then offers to
put the ICAO code on the clipboard for the simulator.
.
random-quorvel-import writes your own data file from OurAirports CSV files
or an X-Plane or FlightGear apt.dat; random-quorvel-airports does the same in
a window, from the simulators it finds on the computer.")
# The libraries the programs link (Qt 6, zlib, the C++ runtime) come from dpkg-shlibdeps. The
# window's faces come from packages of their own: Inconsolata for the character grid of the
# boxes, Liberation Sans Narrow for the links and labels.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-inconsolata, fonts-liberation")
# The web links open through xdg-open on most desktops. The airports window writes the shared
# data file under /etc through pkexec, which asks for an administrator's password (the polkit
# action installed with the package); without it the window shows the sudo command instead.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, pkexec")

include(CPack)
