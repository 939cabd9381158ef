# SPDX-License-Identifier: GPL-2.0-or-later
# --find-simulators of the Windows build under Wine, from a copy of the tool lying beside
# random-quorvel.exe: the command it prints for a FlightGear data folder writes the data file
# beside that program, and typed into cmd.exe it does so. The folder names hold blanks and the
# characters cmd treats specially (Wine's cmd, unlike Windows', expands %NAME% behind a caret, and
# reads typed text in the OEM code page, so neither % nor non-ASCII is tried here). A Prepar3D v5,
# recorded in the registry of Wine's prefix for this run only, is found through the Win32
# registry.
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

# Prepar3D v5 with its scenery.cfg in its own folder (the prefix's ProgramData has none), recorded
# for the user as its installer does, only for this run.
set(p3d "${work}/Sims & Co (v2)/Prepar3D v5")
file(MAKE_DIRECTORY "${p3d}")
file(WRITE "${p3d}/scenery.cfg" "[General]\r\n")
windows_path(windowsP3d "${p3d}")
set(p3dKey "HKCU\\Software\\Lockheed Martin\\Prepar3D v5")
execute_process(COMMAND ${EMULATOR} reg add "${p3dKey}" /v AppPath /t REG_SZ /d "${windowsP3d}" /f
                RESULT_VARIABLE regStatus OUTPUT_QUIET ERROR_VARIABLE regErr)
if(NOT regStatus EQUAL 0)
  message(FATAL_ERROR "reg add failed: ${regErr}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env "FG_ROOT=${windowsFgRoot}" ${EMULATOR}
                        "${program}/random-quorvel-import.exe" --find-simulators
                WORKING_DIRECTORY "${work}" RESULT_VARIABLE status OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
execute_process(COMMAND ${EMULATOR} reg delete "${p3dKey}" /f OUTPUT_QUIET ERROR_QUIET)
string(REPLACE "\r\n" "\n" out "${out}")
set(dataFile "${windowsProgram}\\fs10 Airports.txt")
set(command
    "random-quorvel-import.exe --flightgear \"${windowsFgRoot}\" --output \"${dataFile}\"")
set(p3dCommand
    "random-quorvel-import.exe --prepar3d \"${windowsP3d}\" --output \"${dataFile}\"")
string(CONCAT expected "0: FlightGear: \"${windowsFgRoot}\"\n  ${command}\n"
       "Prepar3D v5: \"${windowsP3d}\"\n  ${p3dCommand}\n")
expect_equal("--find-simulators" "${status}: ${err}${out}" "${expected}")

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
