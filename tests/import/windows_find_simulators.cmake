# SPDX-License-Identifier: GPL-2.0-or-later
# --find-simulators of the Windows build under Wine, from a copy of the tool lying beside
# random-quorvel.exe: the command it prints for a FlightGear data folder writes the data file
# beside that program, and typed into cmd.exe it does so. The folder names hold blanks and the
# characters cmd treats specially (Wine's cmd, unlike Windows', expands %NAME% behind a caret, and
# reads typed text in the OEM code page, so neither % nor non-ASCII is tried here).
# Called with EMULATOR, WINDOWS_TOOL, FIXTURES and WORK.
set(work "${WORK}/find simulators")
file(REMOVE_RECURSE "${work}")
set(program "${work}/Quorvel & Co (v1) ^!,;=")
set(fgRoot "${work}/Sims & Co (v2)/fgdata")
file(MAKE_DIRECTORY "${program}" "${fgRoot}/Airports")
file(COPY "${WINDOWS_TOOL}" DESTINATION "${program}")
file(TOUCH "${program}/random-quorvel.exe")
file(COPY "${FIXTURES}/apt.dat" DESTINATION "${fgRoot}/Airports")

# Wine shows the Linux file system as the drive Z:.
function(windows_path variable path)
  string(REPLACE "/" "\\" path "Z:${path}")
  set(${variable} "${path}" PARENT_SCOPE)
endfunction()
windows_path(windowsFgRoot "${fgRoot}")
windows_path(windowsProgram "${program}")

function(expect_equal what actual expected)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${what}:\n--- actual:\n${actual}\n--- expected:\n${expected}")
  endif()
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} -E env "FG_ROOT=${windowsFgRoot}" ${EMULATOR}
                        "${program}/random-quorvel-import.exe" --find-simulators
                WORKING_DIRECTORY "${work}" RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
string(REPLACE "\r\n" "\n" out "${out}")
set(dataFile "${windowsProgram}\\fs10 Airports.txt")
set(command
    "random-quorvel-import.exe --flightgear \"${windowsFgRoot}\" --output \"${dataFile}\"")
expect_equal("--find-simulators" "${status}: ${err}${out}"
             "0: FlightGear: \"${windowsFgRoot}\"\n  ${command}\n")

# The command as typed at cmd's prompt in the program's folder.
file(WRITE "${work}/typed.txt" "${command}\r\nexit\r\n")
execute_process(COMMAND ${EMULATOR} cmd INPUT_FILE "${work}/typed.txt"
                WORKING_DIRECTORY "${program}" OUTPUT_VARIABLE typedOut ERROR_VARIABLE typedErr)
string(REPLACE "\r\n" "\n" typedOut "${typedOut}")
set(wrote "Wrote 5 airports, 6 runway lines and 9 parking lines to \"${dataFile}\".\n")
string(FIND "${typedOut}" "${wrote}" found)
if(found EQUAL -1 OR NOT EXISTS "${program}/fs10 Airports.txt")
  message(FATAL_ERROR
          "cmd did not run the command as printed; expected\n${wrote}in\n${typedOut}${typedErr}")
endif()
file(REMOVE_RECURSE "${work}")
