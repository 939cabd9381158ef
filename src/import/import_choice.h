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

  // The filters as the controls hold them, by option (a row of FilterRows()): the value as
  // text, empty for a flag. An option that is not here is not given, so that the tool's defaults
  // and a preset's filters stay in force. A list goes out as one value, which the tool splits at
  // its commas: a country whose name holds a comma ("Bolivia, Plurinational State of") is
  // chosen by its code.
  std::map<std::string, std::string, std::less<>> filters;

  std::optional<std::filesystem::path> airspace;  // --airspace
  bool stats = false;                             // --stats
  std::optional<bool> progress;                   // true: --progress; false: --no-progress
  bool quiet = false;                             // --quiet
  std::optional<std::filesystem::path> output;    // --output

  // Sets a filter given by a list, a number or a flag; an empty list gives no option.
  void SetList(std::string_view option, const std::vector<std::string>& items);
  void SetNumber(std::string_view option, double value);
  void SetFlag(std::string_view option);

  // The tool's arguments (without the program name): the sources in their order, their further
  // options, the filters in the order of the filter table, then the other options and --output.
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
