# SPDX-License-Identifier: GPL-2.0-or-later
# Writes the polkit action of the import tool for an installation under CMAKE_INSTALL_PREFIX:
# run by the install step, where CPack's prefix /usr is known, and by the build for its test.
# Expects quorvel_policy_template, quorvel_policy_output, QUORVEL_APP_ID, QUORVEL_HOMEPAGE_URL and
# quorvel_bin_dir (the folder of commands, relative to the prefix).

# The data file under /etc for the prefix /usr, else under <prefix>/etc.
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/DataFileLocation.cmake")

# pkexec runs a program under an action only when its absolute path is the action's exec.path.
set(QUORVEL_POLKIT_ACTION_ID "${QUORVEL_APP_ID}.import")
set(QUORVEL_POLKIT_EXEC_PATH "${CMAKE_INSTALL_PREFIX}/${quorvel_bin_dir}/random-quorvel-import")
set(QUORVEL_POLKIT_DATA_FILE "${quorvel_data_conffile}")
# Text in the XML file: a prefix may hold characters that XML reserves.
foreach(name QUORVEL_POLKIT_EXEC_PATH QUORVEL_POLKIT_DATA_FILE QUORVEL_HOMEPAGE_URL)
  string(REPLACE "&" "&amp;" ${name} "${${name}}")
  string(REPLACE "<" "&lt;" ${name} "${${name}}")
  string(REPLACE ">" "&gt;" ${name} "${${name}}")
endforeach()
# polkit takes action ids of ASCII letters, digits, periods and hyphens alone (polkit(8)).
if(NOT QUORVEL_POLKIT_ACTION_ID MATCHES "^[A-Za-z0-9.-]+$")
  message(FATAL_ERROR "\"${QUORVEL_POLKIT_ACTION_ID}\" cannot be a polkit action id: "
                      "QUORVEL_APP_ID may hold ASCII letters, digits, periods and hyphens alone")
endif()
configure_file("${quorvel_policy_template}" "${quorvel_policy_output}" @ONLY)
