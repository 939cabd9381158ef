# SPDX-License-Identifier: GPL-2.0-or-later
# Takes the skip pattern out of the CTest files that gtest_discover_tests wrote for TARGET in
# FOLDER, so that CTest reads a skip only from the exit status (77): CTest lets a pattern that
# matches the output ("[  SKIPPED ]") win over a failing exit status, and adds every further
# pattern to it instead of replacing it.
# Usage: cmake -DFOLDER=<binary folder> -DTARGET=<test executable target> -P judge_by_exit_status.cmake
file(GLOB files "${FOLDER}/*_tests.cmake")
set(pattern "SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]")
foreach(file IN LISTS files)
  get_filename_component(name "${file}" NAME)
  string(FIND "${name}" "${TARGET}[" at)
  if(NOT at EQUAL 0)
    continue()
  endif()
  file(READ "${file}" text)
  string(REPLACE "${pattern}" "" text "${text}")
  if(text MATCHES "SKIP_REGULAR_EXPRESSION")
    message(FATAL_ERROR "${file} sets a skip pattern this script does not know; CTest would let "
                        "it win over the exit status")
  endif()
  file(WRITE "${file}" "${text}")
endforeach()
