# SPDX-License-Identifier: GPL-2.0-or-later
# The Windows build of the tool started from a real command line under Wine, next to the Linux
# build on the same inputs: folder and file names with "Zürich" and "東京" typed with Windows
# separators, an existing output replaced, a failed run leaving it untouched, and the written file
# the same byte for byte. Called with EMULATOR, WINDOWS_TOOL, LINUX_TOOL, FIXTURES and WORK.
set(work "${WORK}/windows command line")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}/Zürich" "${work}/東京" "${work}/linux")
file(COPY "${FIXTURES}/ourairports/" DESTINATION "${work}/Zürich")
file(COPY "${FIXTURES}/apt.dat" DESTINATION "${work}/東京")
set(output "${work}/東京/fs10 Airports.txt")
file(WRITE "${output}" "old contents\r\n")

# run(<prefix> <command>...): runs in the work folder; <prefix>_status, _out and _err as LF text.
macro(run prefix)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${work}" RESULT_VARIABLE ${prefix}_status
                  OUTPUT_VARIABLE ${prefix}_out ERROR_VARIABLE ${prefix}_err)
  # Standard output and error are text streams on Windows: their line ends are CR LF there.
  string(REPLACE "\r\n" "\n" ${prefix}_out "${${prefix}_out}")
  string(REPLACE "\r\n" "\n" ${prefix}_err "${${prefix}_err}")
endmacro()

function(expect_equal what actual expected)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${what}:\n--- Windows:\n${actual}\n--- expected:\n${expected}")
  endif()
endfunction()

run(linux "${LINUX_TOOL}" --ourairports Zürich --apt-dat 東京/apt.dat --stats -q
    --output linux/out.txt)
if(NOT linux_status EQUAL 0)
  message(FATAL_ERROR "the Linux tool failed (${linux_status}): ${linux_err}")
endif()
run(windows "${EMULATOR}" "${WINDOWS_TOOL}" --ourairports Zürich --apt-dat "東京\\apt.dat" --stats
    -q --output "東京\\fs10 Airports.txt")
expect_equal("the Windows tool's status and errors" "${windows_status}: ${windows_err}" "0: ")
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${output}" "${work}/linux/out.txt"
                RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "the Windows tool wrote another file than the Linux tool")
endif()
# The summaries agree once each names the paths as it was given them.
string(REPLACE "linux/out.txt" "東京\\fs10 Airports.txt" linux_out "${linux_out}")
string(REPLACE "東京/apt.dat" "東京\\apt.dat" linux_out "${linux_out}")
expect_equal("the Windows tool's summary" "${windows_out}" "${linux_out}")

run(failed "${EMULATOR}" "${WINDOWS_TOOL}" --apt-dat "東京\\missing.dat" -q
    --output "東京\\fs10 Airports.txt")
expect_equal("a failed run's status and message" "${failed_status}: ${failed_err}"
             "1: random-quorvel-import: cannot read \"東京\\missing.dat\": no such file\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${output}" "${work}/linux/out.txt"
                RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "a failed run changed the existing output")
endif()
file(REMOVE_RECURSE "${work}")
