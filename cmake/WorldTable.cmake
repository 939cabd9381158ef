# SPDX-License-Identifier: GPL-2.0-or-later
# Decodes a TopoJSON file of world-atlas (third_party/world-atlas) into C++ source: a table of
# the positions of each ring or line, as whole steps of the file's grid, and the grid's scale and
# offset in degrees, so that the map needs no data files and no JSON parser at run time. It runs
# as a CMake script at build time, the same on every host, also when the build is cross-built.
#
# quorvel_world_table(<topojson> <object> RINGS|SHARED_ARCS <function> <output .cpp>)
#   RINGS: every ring of the object's polygons and multipolygons (outer rings and holes alike;
#   inside an odd number of them is inside).
#   SHARED_ARCS: the arcs that two or more of the object's geometries share, each as a line: the
#   borders between countries, without the coasts.
#   The output defines `const quorvel::world::ShapeTable& <function>()`.
#
# A file it cannot read as expected (an arc that does not start where the previous one ended, a
# ring that does not close, a missing member) stops the build with a message.

if(NOT CMAKE_SCRIPT_MODE_FILE)
  function(quorvel_world_table json object kind function output)
    add_custom_command(
      OUTPUT "${output}"
      COMMAND ${CMAKE_COMMAND} "-DJSON=${json}" "-DOBJECT=${object}" "-DKIND=${kind}"
              "-DFUNCTION=${function}" "-DOUTPUT=${output}" -P "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
      DEPENDS "${json}" "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
      COMMENT "Decoding ${object} of ${json}"
      VERBATIM)
  endfunction()
  return()
endif()

cmake_minimum_required(VERSION 3.22)
foreach(parameter JSON OBJECT KIND FUNCTION OUTPUT)
  if(NOT DEFINED ${parameter})
    message(FATAL_ERROR "WorldTable.cmake: -D${parameter}=... is missing")
  endif()
endforeach()
if(NOT KIND MATCHES "^(RINGS|SHARED_ARCS)$")
  message(FATAL_ERROR "WorldTable.cmake: KIND is RINGS or SHARED_ARCS, not ${KIND}")
endif()

file(READ "${JSON}" data)
get_filename_component(json_name "${JSON}" NAME)
macro(fail message)
  message(FATAL_ERROR "${json_name}: ${message}")
endmacro()

string(JSON topology_type ERROR_VARIABLE problem GET "${data}" type)
if(problem OR NOT topology_type STREQUAL "Topology")
  fail("not a TopoJSON topology")
endif()
# Positions are quantized: degrees = steps * scale + translate.
set(grid "")
foreach(member scale translate)
  foreach(axis 0 1)
    string(JSON value ERROR_VARIABLE problem GET "${data}" transform ${member} ${axis})
    if(problem OR NOT value MATCHES "^-?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?$")
      fail("no number at transform.${member}[${axis}] (an unquantized file is not read)")
    endif()
    list(APPEND grid "${value}")
  endforeach()
endforeach()

# The arcs as one list, an arc an item "x,y,dx,dy,...": the first position in steps, each further
# one as its difference from the one before. Taken apart as text, since asking the JSON parser for
# each of thousands of arcs would parse the whole file each time.
string(JSON arcs_text ERROR_VARIABLE problem GET "${data}" arcs)
if(problem)
  fail("no arcs")
endif()
string(REGEX REPLACE "[ \t\r\n]" "" arcs_text "${arcs_text}")
string(LENGTH "${arcs_text}" length)
string(SUBSTRING "${arcs_text}" 0 3 head)
math(EXPR tail_start "${length} - 3")
string(SUBSTRING "${arcs_text}" ${tail_start} 3 tail)
if(NOT head STREQUAL "[[[" OR NOT tail STREQUAL "]]]" OR arcs_text MATCHES "[^]0-9,[-]")
  fail("the arcs are not lists of positions of whole numbers")
endif()
math(EXPR inner_length "${length} - 6")
string(SUBSTRING "${arcs_text}" 3 ${inner_length} arcs_text)
string(REPLACE "]],[[" ";" arcs "${arcs_text}")
string(REPLACE "],[" "," arcs "${arcs}")
list(LENGTH arcs arc_count)

# Sets arc_<index> to the arc's positions in steps, an item "x,y" each, decoding it once.
macro(decode_arc index)
  if(NOT DEFINED arc_${index})
    if(${index} GREATER_EQUAL arc_count)
      fail("a geometry names arc ${index} of ${arc_count}")
    endif()
    list(GET arcs ${index} encoded)
    string(REPLACE "," ";" numbers "${encoded}")
    list(LENGTH numbers number_count)
    math(EXPR odd "${number_count} % 2")
    if(number_count LESS 4 OR odd)
      fail("arc ${index} is not a list of two or more positions")
    endif()
    set(x 0)
    set(y 0)
    set(positions "")
    set(next x)
    foreach(number IN LISTS numbers)
      if(next STREQUAL "x")
        math(EXPR x "${x} + ${number}")
        set(next y)
      else()
        math(EXPR y "${y} + ${number}")
        list(APPEND positions "${x},${y}")
        set(next x)
      endif()
    endforeach()
    set(arc_${index} "${positions}")
  endif()
endmacro()

# The arc numbers of one geometry, in order, from its "arcs" member: for a polygon a list of rings,
# for a multipolygon a list of polygons. Each ring becomes an item "a,b,c" of ring_refs.
macro(read_rings arcs_json)
  string(REGEX REPLACE "[ \t\r\n]" "" refs_text "${arcs_json}")
  string(REPLACE "[" "" refs_text "${refs_text}")
  string(REPLACE "]" ";" refs_text "${refs_text}")
  set(ring_refs "")
  foreach(item IN LISTS refs_text)
    string(REGEX REPLACE "^,+|,+$" "" item "${item}")
    if(NOT item STREQUAL "")
      if(NOT item MATCHES "^-?[0-9]+(,-?[0-9]+)*$")
        fail("a ring is not a list of arc numbers: ${item}")
      endif()
      list(APPEND ring_refs "${item}")
    endif()
  endforeach()
endmacro()

string(JSON geometries ERROR_VARIABLE problem GET "${data}" objects ${OBJECT} geometries)
if(problem)
  fail("no geometry collection objects.${OBJECT}")
endif()
string(JSON geometry_count LENGTH "${geometries}")
if(geometry_count EQUAL 0)
  fail("objects.${OBJECT} holds no geometry")
endif()
math(EXPR last_geometry "${geometry_count} - 1")

set(lines "")
set(sizes "")
if(KIND STREQUAL "RINGS")
  foreach(g RANGE ${last_geometry})
    string(JSON geometry_type GET "${geometries}" ${g} type)
    if(NOT geometry_type MATCHES "^(Polygon|MultiPolygon)$")
      fail("geometry ${g} of ${OBJECT} is a ${geometry_type}, not a polygon")
    endif()
    string(JSON geometry_arcs GET "${geometries}" ${g} arcs)
    read_rings("${geometry_arcs}")
    foreach(refs IN LISTS ring_refs)
      string(REPLACE "," ";" refs "${refs}")
      set(ring "")
      foreach(ref IN LISTS refs)
        # A negative number n is arc ~n (-n - 1) backwards.
        if(ref LESS 0)
          math(EXPR index "-1 - (${ref})")
        else()
          set(index ${ref})
        endif()
        decode_arc(${index})
        set(positions "${arc_${index}}")
        if(ref LESS 0)
          list(REVERSE positions)
        endif()
        # Arcs of a ring meet: each starts where the one before ended.
        if(NOT ring STREQUAL "")
          list(GET ring -1 ring_end)
          list(GET positions 0 arc_start)
          if(NOT ring_end STREQUAL arc_start)
            fail("in geometry ${g}, arc ${ref} starts at ${arc_start}, not at ${ring_end}")
          endif()
          list(REMOVE_AT positions 0)
        endif()
        list(APPEND ring ${positions})
      endforeach()
      list(GET ring 0 ring_start)
      list(GET ring -1 ring_end)
      list(LENGTH ring ring_length)
      if(NOT ring_start STREQUAL ring_end OR ring_length LESS 4)
        fail("a ring of geometry ${g} (arcs ${refs}) does not close")
      endif()
      string(REPLACE ";" "},{" ring "${ring}")
      list(APPEND lines "{${ring}}")
      list(APPEND sizes ${ring_length})
    endforeach()
  endforeach()
else()
  # How many geometries use each arc, either way round.
  set(shared "")
  foreach(g RANGE ${last_geometry})
    string(JSON geometry_arcs ERROR_VARIABLE problem GET "${geometries}" ${g} arcs)
    if(problem)
      continue()  # a geometry without shape (a country too small for the scale)
    endif()
    read_rings("${geometry_arcs}")
    string(REPLACE "," ";" refs "${ring_refs}")
    set(used "")
    foreach(ref IN LISTS refs)
      if(ref LESS 0)
        math(EXPR ref "-1 - (${ref})")
      endif()
      list(APPEND used ${ref})
    endforeach()
    list(REMOVE_DUPLICATES used)
    foreach(index IN LISTS used)
      if(DEFINED users_${index})
        list(APPEND shared ${index})
      endif()
      set(users_${index} 1)
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES shared)
  list(SORT shared COMPARE NATURAL)
  foreach(index IN LISTS shared)
    decode_arc(${index})
    list(LENGTH arc_${index} size)
    string(REPLACE ";" "},{" line "${arc_${index}}")
    list(APPEND lines "{${line}}")
    list(APPEND sizes ${size})
  endforeach()
endif()

list(LENGTH lines line_count)
if(line_count EQUAL 0)
  fail("no ${KIND} in objects.${OBJECT}")
endif()
# One line of source per ring or line, with the running end of each.
set(points_source "")
set(ends_source "")
set(end 0)
foreach(line size IN ZIP_LISTS lines sizes)
  string(APPEND points_source "    ${line},\n")
  math(EXPR end "${end} + ${size}")
  string(APPEND ends_source "${end},")
endforeach()
list(GET grid 0 scale_x)
list(GET grid 1 scale_y)
list(GET grid 2 translate_x)
list(GET grid 3 translate_y)

file(WRITE "${OUTPUT}" "// SPDX-License-Identifier: GPL-2.0-or-later
// Generated from ${json_name} (objects.${OBJECT}, ${KIND}) by cmake/WorldTable.cmake; do not edit.
#include \"world_land/world_land.h\"

namespace quorvel::world {

namespace {

constexpr GridPoint kPoints[] = {
${points_source}};

constexpr std::uint32_t kEnds[] = {${ends_source}};

}  // namespace

const ShapeTable& ${FUNCTION}() {
  static constexpr ShapeTable kTable(kPoints, kEnds,
                                     {${scale_x}, ${scale_y}, ${translate_x}, ${translate_y}});
  return kTable;
}

}  // namespace quorvel::world
")
