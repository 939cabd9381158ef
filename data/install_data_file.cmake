# SPDX-License-Identifier: GPL-2.0-or-later
# Install step of the shipped data file, run by `cmake --install` and by CPack: the file goes to
# etc/random-quorvel/airports.txt, and the program's folder gets a link to it named
# "fs10 Airports.txt", the name the program reads. The file under etc has a name without blanks
# because Debian's conffile lists and lintian split lines at blanks.
# Expects quorvel_data_source (the shipped file) and quorvel_program_dir (relative to the prefix).

# /etc/random-quorvel for the prefix /usr, else <prefix>/etc/random-quorvel.
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/DataFileLocation.cmake")

# file(INSTALL) puts DESTDIR in front by itself; the link below needs it spelt out.
file(INSTALL "${quorvel_data_source}" DESTINATION "${quorvel_etc_dir}" RENAME airports.txt)

# The link is absolute: it leads from the program's folder into another top-level folder, and it
# has to hold in the installed tree (Debian policy 10.5), not in a staging folder.
set(quorvel_data_link "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${quorvel_program_dir}/fs10 Airports.txt")
get_filename_component(quorvel_link_dir "${quorvel_data_link}" DIRECTORY)
file(MAKE_DIRECTORY "${quorvel_link_dir}")
message(STATUS "Installing: ${quorvel_data_link} -> ${quorvel_etc_dir}/airports.txt")
file(CREATE_LINK "${quorvel_etc_dir}/airports.txt" "${quorvel_data_link}" SYMBOLIC)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${quorvel_data_link}")
