# SPDX-License-Identifier: GPL-2.0-or-later
# Read by CPack once for each generator: the zip holds one folder named after the zip.
if(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
endif()
