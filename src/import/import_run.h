// SPDX-License-Identifier: GPL-2.0-or-later
// The import run in its two steps, reading and writing, so that a window can read its sources once
// and write whatever the filters let through as often as the user asks, as the command line does.
#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "import/airport/airport_model.h"
#include "import/exit_status.h"
#include "import/writing/airspace.h"

namespace quorvel::importer {

class Diagnostics;
struct Filters;
struct ImportOptions;

// What reading the sources gave.
struct ImportRead {
  // Every airport of the sources, brought together, before any filter.
  std::vector<Airport> airports;
  // Inputs that were left out because they could not be read (a damaged scenery pack or ground
  // network), each a complete message with file and line.
  std::vector<std::string> leftOut;
  // The classes of --airspace FILE, by ICAO code.
  AirspaceOverrides overrides;
  // How many of `airports` add-on scenery defines or changes: none where no source knows of
  // add-on scenery, which --add-on-only then has to say rather than write nothing.
  std::size_t addOnAirports = 0;
};

// Reads --airspace and every source of `options` in the table's order and brings their airports
// together; an airport they leave without a country takes that of its position. The sources'
// summary lines go to `out`, skipped rows to `diagnostics`, the progress lines to `progress` (null:
// none). Throws ImportError for an input that cannot be read at all.
ImportRead ReadImport(const ImportOptions& options, Diagnostics& diagnostics,
                      std::ostream* progress, std::ostream& out);

// Why --add-on-only leaves nothing of `read`: none of its airports is an add-on airport. Nothing
// where `filters` do not ask for add-on airports or some airport is one.
std::optional<std::string> AddOnOnlyProblem(const ImportRead& read, std::size_t readCount,
                                            const Filters& filters);

// Writes `selected`, the airports that passed the filters out of `readCount` read, to
// `options.output`: those that cannot be written are left out and reported through
// `diagnostics`, the file is replaced in one step, and the summary goes to `out`. Inputs left out
// while reading are named on `err` once more. Returns ExitStatus::Success, or
// ExitStatus::InputLeftOut when an input was left out. Throws ImportError when no airport is left
// to write (saying so where --add-on-only found no add-on airport) or the file cannot be written;
// the file is then as it was.
ExitStatus WriteImport(std::vector<Airport> selected, std::size_t readCount, const ImportRead& read,
                       const ImportOptions& options, Diagnostics& diagnostics, std::ostream& out,
                       std::ostream& err);

// The file a path leads to: links are followed to their target, as the shell's ">" does.
std::filesystem::path FollowLinks(std::filesystem::path path);

}  // namespace quorvel::importer
