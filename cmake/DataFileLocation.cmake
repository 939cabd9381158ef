# SPDX-License-Identifier: GPL-2.0-or-later
# Where an installation keeps the shipped data file, decided at install time from the prefix
# CMake or CPack installs to: sets quorvel_etc_dir and quorvel_data_conffile.

# The configuration of programs under /usr lives in /etc; under any other prefix in <prefix>/etc.
# Decided at install time, because CPack installs with the prefix /usr while the build tree was
# configured with another one.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(quorvel_etc_dir /etc/random-quorvel)
else()
  set(quorvel_etc_dir "${CMAKE_INSTALL_PREFIX}/etc/random-quorvel")
endif()
# The name has no blank because Debian's conffile lists and lintian split lines at blanks.
set(quorvel_data_conffile "${quorvel_etc_dir}/airports.txt")
