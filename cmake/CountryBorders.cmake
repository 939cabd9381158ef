# SPDX-License-Identifier: GPL-2.0-or-later
# Writes the land borders of country-coder's borders.json (third_party/country-coder) as C++
# source: every area that has a shape, with the ISO 3166-1 alpha-2 code of the territory it lies
# in and its rings of points, so that the import tool finds the country of a position without
# data files at run time (also when it is cross-built for another system).
#
# quorvel_write_border_table(<borders.json> <output .cpp>)
#
# The code of an area is the one country-coder itself gives a position in it at the level of
# territories: the area's own code, else that of the first group it belongs to (its `country`
# among them), by level from the smallest up, that is a territory or larger. Only codes that ISO
# 3166-1 assigns count, so that an area under an exceptionally reserved code (the Canary Islands'
# IC, Ceuta's and Melilla's EA) takes its country's (ES). Areas left without a code (Kosovo's
# user-assigned XK, Bir Tawil, Northern Cyprus) and Antarctica, which is no country, are left out:
# a position there gets no country, as one at sea does.

# country-coder's levels, smallest first.
set(quorvel_border_levels subterritory territory subcountryGroup country sharedLandform
    intermediateRegion subregion region subunion union unitedNations world)

# Sets <out> to the strings of the array <key> of the JSON object <object>; empty where it has none.
function(quorvel_json_strings out object key)
  set(strings "")
  string(JSON count ERROR_VARIABLE missing LENGTH "${object}" ${key})
  if(NOT missing AND count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON item GET "${object}" ${key} ${i})
      list(APPEND strings "${item}")
    endforeach()
  endif()
  set(${out} "${strings}" PARENT_SCOPE)
endfunction()

function(quorvel_write_border_table json output)
  file(READ "${json}" data)
  string(JSON count LENGTH "${data}" features)
  # The package writes one feature a line. Parsing the whole file once per feature would take
  # half a minute, so each line is parsed on its own; the count proves the layout is still so.
  string(REGEX MATCHALL "{\"type\":\"Feature\"[^\n]*" lines "${data}")
  list(LENGTH lines found)
  if(NOT found EQUAL count)
    message(FATAL_ERROR "${json}: ${found} lines of features for ${count} features; "
                        "the file is not laid out as country-coder 5.6.1 lays it out")
  endif()

  # Every feature's level, code and groups, and its identifiers (code, number, Wikidata item,
  # aliases), by which the groups name each other.
  set(index 0)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ",$" "" line "${line}")
    string(JSON properties GET "${line}" properties)
    foreach(key iso1A2 iso1A3 iso1N3 m49 wikidata country level isoStatus nameEn)
      string(JSON ${key} ERROR_VARIABLE missing GET "${properties}" ${key})
      if(missing)
        set(${key} "")
      endif()
    endforeach()
    quorvel_json_strings(groups "${properties}" groups)
    quorvel_json_strings(aliases "${properties}" aliases)
    set(ids ${iso1A2} ${iso1A3} ${iso1N3} ${m49} ${wikidata} ${aliases})
    foreach(id IN LISTS ids)
      string(TOUPPER "${id}" id)
      set(feature_of_${id} ${index})
    endforeach()
    # A feature's level where it states none, as country-coder derives it.
    if(level STREQUAL "")
      if(country STREQUAL "")
        set(level country)
      elseif(iso1A2 STREQUAL "" OR isoStatus STREQUAL "")
        set(level territory)
      else()
        set(level subterritory)
      endif()
    endif()
    list(FIND quorvel_border_levels "${level}" rank)
    if(rank LESS 0)
      message(FATAL_ERROR "${json}: \"${nameEn}\" has the unknown level \"${level}\"")
    endif()
    # An ISO 3166-1 code is one without a status: the others are reserved or user-assigned.
    if(isoStatus STREQUAL "" AND NOT iso1A2 STREQUAL "")
      set(code_${index} "${iso1A2}")
    else()
      set(code_${index} "")
    endif()
    if(NOT country STREQUAL "")
      list(APPEND groups "${country}")
    endif()
    set(rank_${index} ${rank})
    set(groups_${index} "${groups}")
    set(name_${index} "${nameEn}")
    set(line_${index} "${line}")
    math(EXPR index "${index} + 1")
  endforeach()

  list(FIND quorvel_border_levels territory territory_rank)
  list(LENGTH quorvel_border_levels top_rank)
  math(EXPR top_rank "${top_rank} - 1")
  set(points "")
  set(rings "")
  set(areas "")
  set(point_count 0)
  set(ring_count 0)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON geometry_type ERROR_VARIABLE no_geometry GET "${line_${i}}" geometry type)
    if(no_geometry)
      continue()
    endif()
    if(NOT geometry_type STREQUAL "MultiPolygon")
      message(FATAL_ERROR "${json}: \"${name_${i}}\" is a ${geometry_type}, not a MultiPolygon")
    endif()
    # The area's own code at the level of a territory or above, else its groups' by level.
    set(code "")
    if(rank_${i} GREATER_EQUAL territory_rank)
      set(code "${code_${i}}")
    endif()
    set(candidates "")
    foreach(group IN LISTS groups_${i})
      string(TOUPPER "${group}" group)
      if(NOT DEFINED feature_of_${group})
        message(FATAL_ERROR "${json}: \"${name_${i}}\" names the unknown group \"${group}\"")
      endif()
      list(APPEND candidates ${feature_of_${group}})
    endforeach()
    foreach(rank RANGE ${territory_rank} ${top_rank})
      foreach(candidate IN LISTS candidates)
        if(code STREQUAL "" AND rank_${candidate} EQUAL rank)
          set(code "${code_${candidate}}")
        endif()
      endforeach()
    endforeach()
    if(code STREQUAL "" OR code STREQUAL "AQ")
      continue()
    endif()

    # The rings as the file writes them: [[[[lon,lat],...],[hole...]],[[next polygon...]]].
    # The point-in-area test takes every ring of the area alike, so the polygons need not be
    # kept apart; ring boundaries are where two or more brackets close and open.
    string(FIND "${line_${i}}" "\"coordinates\":" at)
    math(EXPR at "${at} + 14")
    string(SUBSTRING "${line_${i}}" ${at} -1 coordinates)
    string(REGEX MATCH "^[][0-9.,-]+" coordinates "${coordinates}")
    string(REGEX REPLACE "\\]\\]+,\\[\\[+" ";" area_rings "${coordinates}")
    string(REGEX REPLACE "^\\[+|\\]+$" "" area_rings "${area_rings}")
    set(first_ring ${ring_count})
    string(APPEND points "  // ${name_${i}} (${code})\n")
    foreach(ring IN LISTS area_rings)
      # Two numbers a position, nothing else.
      string(REGEX MATCHALL "\\],\\[" joints "${ring}")
      list(LENGTH joints size)
      math(EXPR size "${size} + 1")
      string(REGEX MATCHALL "-?[0-9]+(\\.[0-9]+)?" numbers "${ring}")
      list(LENGTH numbers number_count)
      math(EXPR coordinate_count "2 * ${size}")
      if(NOT ring MATCHES "^[][0-9.,-]+$" OR NOT number_count EQUAL coordinate_count)
        message(FATAL_ERROR "${json}: a ring of \"${name_${i}}\" is not a list of positions")
      endif()
      string(REPLACE "],[" "),P(" ring "${ring}")
      string(APPEND points "  P(${ring}),\n")
      string(APPEND rings "    {${point_count}, ${size}},\n")
      math(EXPR point_count "${point_count} + ${size}")
      math(EXPR ring_count "${ring_count} + 1")
    endforeach()
    math(EXPR area_ring_count "${ring_count} - ${first_ring}")
    string(REPLACE "\"" "\\\"" name "${name_${i}}")
    string(APPEND areas "    {\"${code}\", ${first_ring}, ${area_ring_count}},  // ${name}\n")
  endforeach()

  get_filename_component(json_name "${json}" NAME)
  set(text "// SPDX-License-Identifier: GPL-2.0-or-later
// Generated from country-coder's ${json_name} by cmake/CountryBorders.cmake; do not edit.
#include \"import/borders/border_table.h\"

namespace quorvel::importer {
namespace {

constexpr BorderPoint P(double longitude, double latitude) {
  return {ToBorderUnits(longitude), ToBorderUnits(latitude)};
}

// ${point_count} points, longitude and latitude.
constexpr BorderPoint kPoints[] = {
${points}};

constexpr BorderRing kRings[] = {
${rings}};

constexpr BorderArea kAreas[] = {
${areas}};

}  // namespace

BorderTable CountryBorderTable() {
  return {kPoints, kRings, kAreas};
}

}  // namespace quorvel::importer
")
  # Written only when it changes, so that a new configure run rebuilds nothing.
  file(WRITE "${output}.new" "${text}")
  configure_file("${output}.new" "${output}" COPYONLY)
  file(REMOVE "${output}.new")
endfunction()
