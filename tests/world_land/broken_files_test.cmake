# SPDX-License-Identifier: GPL-2.0-or-later
# Runs cmake/WorldTable.cmake on TopoJSON files it must refuse: each run must fail, write no table
# and say what is wrong. Fails (non-zero exit status) on the first case that does otherwise.
set(cases
  "arcs_apart.json|land|RINGS|arc 1 starts at 5,4, not at 4,4"
  "open_ring.json|land|RINGS|does not close"
  "missing_arc.json|land|RINGS|names arc 7 of 1"
  "unquantized.json|land|RINGS|no number at transform.scale[0]"
  "fractional_positions.json|land|RINGS|not lists of positions of whole numbers"
  "lines_not_polygons.json|land|RINGS|is a LineString, not a polygon"
  "no_such_object.json|land|RINGS|no geometry collection objects.land"
  "two_squares.json|land|LINES|KIND is RINGS or SHARED_ARCS")
file(MAKE_DIRECTORY "${WORK}")
set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 json)
  list(GET case 1 object)
  list(GET case 2 kind)
  list(GET case 3 expected)
  set(output "${WORK}/${json}.cpp")
  file(REMOVE "${output}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DJSON=${FIXTURES}/${json} -DOBJECT=${object} -DKIND=${kind}
            -DFUNCTION=Broken -DOUTPUT=${output} -P ${DECODER}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \n]+" " " said "${err}")
  string(FIND "${said}" "${expected}" found)
  if(result EQUAL 0)
    message(SEND_ERROR "${json}: decoded, though it must be refused")
    math(EXPR failures "${failures} + 1")
  elseif(found EQUAL -1)
    message(SEND_ERROR "${json}: refused without \"${expected}\": ${said}")
    math(EXPR failures "${failures} + 1")
  elseif(EXISTS "${output}")
    message(SEND_ERROR "${json}: refused, but a table was written")
    math(EXPR failures "${failures} + 1")
  else()
    message(STATUS "${json}: refused: ${expected}")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} broken file(s) not refused as they should be")
endif()
