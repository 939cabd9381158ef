# SPDX-License-Identifier: GPL-2.0-or-later
# Compiles the version record to a resource file, reads it back as text and checks its values.
if(NOT WINDRES OR NOT CPP)
  message(STATUS "skipped: no resource compiler (Debian package binutils-mingw-w64-x86-64)")
  return()
endif()

file(MAKE_DIRECTORY "${WORK}")
set(res "${WORK}/version.res")
execute_process(
  COMMAND "${WINDRES}" "--preprocessor=${CPP}" --input "${RC}" --output-format res
          --output "${res}"
  RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the version record does not compile:\n${errors}")
endif()
execute_process(
  COMMAND "${WINDRES}" --input "${res}" --input-format res --output-format rc
  RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the compiled record cannot be read back:\n${errors}")
endif()

string(REPLACE "." ";" parts "${VERSION}")
list(GET parts 0 major)
list(GET parts 1 minor)
math(EXPR minor "${minor}")
set(numbers "${major}, ${minor}, 0, 0")
foreach(line IN ITEMS
    "FILEVERSION ${numbers}"
    "PRODUCTVERSION ${numbers}"
    "FILETYPE 0x1"
    "VALUE \"ProductName\", \"${PRODUCT}\""
    "VALUE \"FileVersion\", \"${VERSION}\""
    "VALUE \"ProductVersion\", \"${VERSION}\""
    "VALUE \"FileDescription\", \"${DESCRIPTION}\""
    "VALUE \"InternalName\", \"${PROGRAM}\""
    "VALUE \"OriginalFilename\", \"${PROGRAM}.exe\"")
  string(FIND "${text}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the version record lacks '${line}':\n${text}")
  endif()
endforeach()
message(STATUS "version record of ${PROGRAM}.exe: product \"${PRODUCT}\", file and product version ${VERSION}")
