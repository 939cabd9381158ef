// SPDX-License-Identifier: GPL-2.0-or-later
// The import tool's command line read into options, apart from the run, so that a window can
// check a choice with the very rules the command line follows.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "import/filters/filters.h"
#include "import/filters/presets.h"
#include "import/sources/source.h"

namespace quorvel::importer {

// A source of the table with the path given to it.
struct GivenSource {
  const SourceKind* kind = nullptr;
  std::filesystem::path path;

  bool operator==(const GivenSource&) const = default;
};

struct ImportOptions {
  std::vector<GivenSource> sources;  // in the table's order, each source at most once
  // The values of the sources' further options ("--flightgear-scenery"), by option, in order.
  std::map<std::string, std::vector<std::filesystem::path>, std::less<>> extraPaths;
  bool findSimulators = false;
  std::optional<std::filesystem::path> output;
  std::optional<std::filesystem::path> airspace;
  bool stats = false;
  std::optional<std::filesystem::path> excludeList;
  // With the preset applied; `given` still tells what the command line set itself.
  Filters filters;
  const Preset* preset = nullptr;
  GivenFilters given;
  bool nmGiven = false;
  std::optional<bool> progress;
  bool quiet = false;
  bool help = false;

  bool operator==(const ImportOptions&) const = default;
};

// Why a command line is refused: the text the tool prints after "random-quorvel-import: " before
// it ends with exit status 2.
struct CommandLineError {
  std::string message;

  bool operator==(const CommandLineError&) const = default;
};

// Reads `args` (without the program name) and checks that they make sense together, as
// RunImport does before it reads anything.
std::variant<ImportOptions, CommandLineError> ParseImportOptions(
    const std::vector<std::string>& args);

}  // namespace quorvel::importer
