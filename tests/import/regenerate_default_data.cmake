# SPDX-License-Identifier: GPL-2.0-or-later
# Runs the regeneration command of data/README.md into a scratch file and compares it with the
# committed "fs10 Airports.txt". Called with TOOL, REPOSITORY and WORK, and EMULATOR (Wine) when
# TOOL is a Windows build.
set(scratch "${WORK}/regenerated fs10 Airports.txt")
execute_process(
  COMMAND ${EMULATOR} "${TOOL}" --ourairports ../shared/data/ourairports
          --apt-dat ../shared/data/flightgear/apt.dat.gz
          --flightgear-scenery ../shared/data/flightgear/Scenery --stats --quiet
          --output "${scratch}"
  WORKING_DIRECTORY "${REPOSITORY}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the import failed with status ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${scratch}"
                        "${REPOSITORY}/data/fs10 Airports.txt"
                RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "the regenerated file differs from data/fs10 Airports.txt")
endif()
file(REMOVE "${scratch}")
