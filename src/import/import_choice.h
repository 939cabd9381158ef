// SPDX-License-Identifier: GPL-2.0-or-later
// What a user chooses for a data file of their own, before any window shows it: the sources, the
// filters and the file to write, as the import tool's command line and as a command to paste.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::importer {

struct Preset;
struct SourceKind;

// A source of the table (SourceKinds()) and the file or folder it reads.
struct ChosenSource {
  const SourceKind* kind = nullptr;
  std::filesystem::path path;
};

// The shell a command is written for.
enum class Shell {
  Posix,  // sh, bash, zsh ...
  Cmd,    // Windows cmd.exe
};

// A choice holds whatever the controls hold, sensible or not: the fields are set one by one as
// the user goes, and Problem() tells what the tool would refuse. Unset fields give no option, so
// that the tool's defaults and a preset's filters stay in force.
struct ImportChoice {
  // Given in this order; the tool reads them in the table's order anyway.
  std::vector<ChosenSource> sources;
  // The values of the sources' further options ("--flightgear-scenery"), by option, in order.
  std::map<std::string, std::vector<std::filesystem::path>, std::less<>> extraPaths;

  // The lists go out joined with commas, where the tool splits them again: a country whose
  // name holds a comma ("Bolivia, Plurinational State of") is chosen by its code.
  std::vector<std::string> types;              // --types; empty: every type
  std::vector<std::string> countries;          // --country; ISO codes or English names
  std::vector<std::string> excludedCountries;  // --exclude-country
  std::optional<double> minRunwayFt;           // --min-runway-ft
  // true: --hard-only; false: --any-surface, which undoes a preset's --hard-only.
  std::optional<bool> hardOnly;
  bool withParking = false;                          // --with-parking
  bool toweredOnly = false;                          // --towered-only
  std::optional<std::filesystem::path> excludeList;  // --exclude-list
  const Preset* preset = nullptr;                    // one of Presets(); --preset
  std::optional<std::string> near;                   // an airport code or "LAT,LON"; --near
  std::optional<double> minNm;                       // --min-nm
  std::optional<double> maxNm;                       // --max-nm

  std::optional<std::filesystem::path> airspace;  // --airspace
  bool stats = false;                             // --stats
  std::optional<bool> progress;                   // true: --progress; false: --no-progress
  bool quiet = false;                             // --quiet
  std::optional<std::filesystem::path> output;    // --output

  // The tool's arguments (without the program name): the sources in their order, their further
  // options, the filters in the order of the help text, then the other options and --output.
  // Every option and its value are two words, so that a value starting with "-" ("-33.9,18.6")
  // stays a value. Paths are written as UTF-8.
  std::vector<std::string> Arguments() const;

  // `program` with Arguments(), each word quoted as `shell` needs it (ShellWord, CmdWord). For
  // cmd.exe every "/" becomes "\", which only paths hold among the values.
  std::string Command(Shell shell, std::string_view program) const;

  // Why the tool would refuse Arguments(), in its own words; nothing when it takes them.
  std::optional<std::string> Problem() const;
};

}  // namespace quorvel::importer
