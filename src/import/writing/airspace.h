// SPDX-License-Identifier: GPL-2.0-or-later
// The airspace class of each airport, derived by a published rule since no source records it.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "import/airport/airport_model.h"
#include "import/base/diagnostics.h"

namespace quorvel::importer {

// Where an airport's class came from, in the order the rules are tried.
enum class AirspaceRule {
  OverrideFile,  // the --airspace file names the airport
  Source,        // a source gave a class of A to G
  UsClassB,      // a primary airport of a United States Class B area
  UsClassC,      // a primary airport of a United States Class C area
  Tower,         // any other airport with a control tower: D
  NoTower,       // the rest: G
};
inline constexpr std::size_t kAirspaceRuleCount = 6;

// A short English phrase for the rule, for the summary ("US Class B primary airport").
std::string_view AirspaceRuleName(AirspaceRule rule);

// 'B' or 'C' for the primary airports of the FAA's Class B and Class C areas, by ICAO code; 0
// for every other code.
char UsPrimaryAirportClass(std::string_view icao);
// The lists behind UsPrimaryAirportClass, for the documentation and its checks.
std::vector<std::string_view> UsPrimaryAirports(char airspaceClass);

// ICAO code (in capitals) -> class letter, read from a user's CSV file of "ICAO,class" rows.
using AirspaceOverrides = std::map<std::string, char>;

// Reads the file. Blank lines, lines starting with "#" and a first row "ICAO,class" are passed
// over; a row that is not a code and one letter from A to G, or names a code a second time, is
// reported with file and line and skipped. Throws ImportError when the file cannot be read.
AirspaceOverrides ReadAirspaceFile(const std::filesystem::path& path, Diagnostics& diagnostics);

struct AirspaceDecision {
  char airspaceClass = 'G';
  AirspaceRule rule = AirspaceRule::NoTower;
};

// The first rule that applies: the override file, a class the source gave, the US Class B and
// Class C lists, a control tower (D), else G. Never leaves the class open.
AirspaceDecision DecideAirspaceClass(const Airport& airport, const AirspaceOverrides& overrides);

// How many airports each rule decided, indexed by AirspaceRule.
using AirspaceTally = std::array<int, kAirspaceRuleCount>;

// Sets every airport's airspaceClass and counts the rules used.
AirspaceTally AssignAirspaceClasses(std::vector<Airport>& airports,
                                    const AirspaceOverrides& overrides);

}  // namespace quorvel::importer
