// SPDX-License-Identifier: GPL-2.0-or-later
// Airspace class rules and the reader of the user's override file.
#include "import/writing/airspace.h"

#include <algorithm>
#include <unordered_map>

#include "import/base/csv_reader.h"
#include "import/base/input_file.h"
#include "import/base/text_encoding.h"

namespace quorvel::importer {
namespace {

bool IsClassLetter(char c) {
  return c >= 'A' && c <= 'G';
}

bool IsCodeCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// The class given for the airport's code, or else for one of its other codes.
template <typename Lookup>
char FirstClass(const Airport& airport, Lookup&& lookup) {
  if (const char found = lookup(AsciiUpper(airport.code)); found != 0) {
    return found;
  }
  for (const auto& other : airport.otherCodes) {
    if (const char found = lookup(AsciiUpper(other)); found != 0) {
      return found;
    }
  }
  return 0;
}

}  // namespace

std::string_view AirspaceRuleName(AirspaceRule rule) {
  switch (rule) {
    case AirspaceRule::OverrideFile:
      return "--airspace file";
    case AirspaceRule::Source:
      return "given by the source";
    case AirspaceRule::UsClassB:
      return "US Class B primary airport (B)";
    case AirspaceRule::UsClassC:
      return "US Class C primary airport (C)";
    case AirspaceRule::Tower:
      return "other airport with a control tower (D)";
    case AirspaceRule::NoTower:
      return "no control tower (G)";
  }
  return "";
}

AirspaceOverrides ReadAirspaceFile(const std::filesystem::path& path, Diagnostics& diagnostics) {
  InputFile input(path);
  AirspaceOverrides overrides;
  std::unordered_map<std::string, std::int64_t> lineOfCode;
  bool firstRow = true;
  std::string line;
  while (input.ReadLine(line)) {
    const std::int64_t number = input.lineNumber();
    std::string_view text = line;
    if (number == 1 && text.starts_with("\xEF\xBB\xBF")) {
      text.remove_prefix(3);  // a byte-order mark, as spreadsheet programs write it
    }
    text = TrimBlanks(text);
    if (text.empty() || text.starts_with('#')) {
      continue;
    }
    const bool wasFirstRow = firstRow;
    firstRow = false;
    bool complete = true;
    auto fields = SplitCsvRecord(text, complete);
    if (!complete) {
      diagnostics.SkipRow(path, number, "a quoted field is not closed at the end of the line");
      continue;
    }
    if (fields.size() != 2) {
      diagnostics.SkipRow(
          path, number,
          "2 fields expected (ICAO code, airspace class), found " + std::to_string(fields.size()));
      continue;
    }
    const std::string code = AsciiUpper(TrimBlanks(fields[0]));
    const std::string letter = AsciiUpper(TrimBlanks(fields[1]));
    if (wasFirstRow && code == "ICAO" && letter == "CLASS") {
      continue;  // the header row
    }
    if (code.empty()) {
      diagnostics.SkipRow(path, number, "no ICAO code before the comma");
      continue;
    }
    if (!std::all_of(code.begin(), code.end(), IsCodeCharacter)) {
      diagnostics.SkipRow(path, number,
                          "ICAO code \"" + std::string(TrimBlanks(fields[0])) +
                              "\" holds characters other than letters, digits and \"-\"");
      continue;
    }
    if (letter.size() != 1 || !IsClassLetter(letter[0])) {
      diagnostics.SkipRow(path, number,
                          "airspace class \"" + std::string(TrimBlanks(fields[1])) +
                              "\" is not one letter from A to G");
      continue;
    }
    if (const auto it = lineOfCode.find(code); it != lineOfCode.end()) {
      diagnostics.SkipRow(path, number,
                          code + " has its class already on line " + std::to_string(it->second));
      continue;
    }
    lineOfCode.emplace(code, number);
    overrides.emplace(code, letter[0]);
  }
  return overrides;
}

AirspaceDecision DecideAirspaceClass(const Airport& airport, const AirspaceOverrides& overrides) {
  const char given = FirstClass(airport, [&](const std::string& code) -> char {
    const auto it = overrides.find(code);
    return it != overrides.end() ? it->second : 0;
  });
  if (given != 0) {
    return {given, AirspaceRule::OverrideFile};
  }
  const std::string fromSource = AsciiUpper(TrimBlanks(airport.airspaceClass));
  if (fromSource.size() == 1 && IsClassLetter(fromSource[0])) {
    return {fromSource[0], AirspaceRule::Source};
  }
  // Before the tower rule: every Class B and C primary airport has a tower too.
  const char us = FirstClass(airport, UsPrimaryAirportClass);
  if (us == 'B') {
    return {'B', AirspaceRule::UsClassB};
  }
  if (us == 'C') {
    return {'C', AirspaceRule::UsClassC};
  }
  if (airport.hasTower) {
    return {'D', AirspaceRule::Tower};
  }
  return {'G', AirspaceRule::NoTower};
}

AirspaceTally AssignAirspaceClasses(std::vector<Airport>& airports,
                                    const AirspaceOverrides& overrides) {
  AirspaceTally tally{};
  for (auto& airport : airports) {
    const AirspaceDecision decision = DecideAirspaceClass(airport, overrides);
    airport.airspaceClass = std::string(1, decision.airspaceClass);
    ++tally[static_cast<std::size_t>(decision.rule)];
  }
  return tally;
}

}  // namespace quorvel::importer
