# SPDX-License-Identifier: GPL-2.0-or-later
# Writes the table of ISO 3166-1 countries (alpha-2, alpha-3 and English names) as C++ source,
# from the iso-codes data maintained by Debian, so that the import tool needs no data files at
# run time (also when it is cross-built for another system).
#
# quorvel_write_country_table(<iso_3166-1.json> <output .cpp>)
function(quorvel_write_country_table json output)
  file(READ "${json}" data)
  string(JSON count LENGTH "${data}" "3166-1")
  math(EXPR last "${count} - 1")
  set(rows "")
  foreach(i RANGE ${last})
    string(JSON alpha2 GET "${data}" "3166-1" ${i} "alpha_2")
    string(JSON alpha3 GET "${data}" "3166-1" ${i} "alpha_3")
    string(JSON name GET "${data}" "3166-1" ${i} "name")
    foreach(key official_name common_name)
      string(JSON ${key} ERROR_VARIABLE missing GET "${data}" "3166-1" ${i} "${key}")
      if(missing)
        set(${key} "")
      endif()
    endforeach()
    foreach(text name official_name common_name)
      string(REPLACE "\\" "\\\\" ${text} "${${text}}")
      string(REPLACE "\"" "\\\"" ${text} "${${text}}")
    endforeach()
    string(APPEND rows
           "    {\"${alpha2}\", \"${alpha3}\", \"${name}\", \"${official_name}\", \"${common_name}\"},\n")
  endforeach()
  set(text "// SPDX-License-Identifier: GPL-2.0-or-later
// Generated from ${json} by cmake/CountryTable.cmake; do not edit.
#include \"import/airport/countries.h\"

namespace quorvel::importer {

std::span<const CountryEntry> IsoCountries() {
  static constexpr CountryEntry kRows[] = {
${rows}  };
  return kRows;
}

}  // namespace quorvel::importer
")
  # Written only when it changes, so that a new configure run rebuilds nothing.
  file(WRITE "${output}.new" "${text}")
  configure_file("${output}.new" "${output}" COPYONLY)
  file(REMOVE "${output}.new")
endfunction()
