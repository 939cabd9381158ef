// SPDX-License-Identifier: GPL-2.0-or-later
// The airports of a FlightGear installation: $FG_ROOT's apt.dat with the parking places of the
// ground networks found in the scenery folders.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "import/airport/airport_model.h"
#include "import/base/diagnostics.h"
#include "import/sources/source.h"

namespace quorvel::importer {

struct FlightGearScenery {
  std::filesystem::path aptDat;
  std::vector<std::filesystem::path> sceneryFolders;  // in the order they are searched
  std::vector<Airport> airports;
  int withGroundNetwork = 0;  // airports whose parking places came from a ground network
  // Complete messages about ground networks that could not be used; each airport named keeps its
  // apt.dat parking places.
  std::vector<std::string> leftOut;
};

// Reads `fgRoot`/Airports/apt.dat.gz and, for each of its airports, the first ground network
// found in `sceneryFolders` (in the order given) and then in `fgRoot`/Scenery, as FlightGear
// looks them up. A ground network with parking places replaces the airport's apt.dat start
// locations; one that cannot be read is named in `leftOut`. An airport whose ground network comes
// from one of `sceneryFolders` is an add-on airport. Throws ImportError naming the folder
// or file when `fgRoot` is no FlightGear data folder, a scenery folder is missing or unreadable,
// or the apt.dat cannot be read.
FlightGearScenery ReadFlightGearInstallation(
    const std::filesystem::path& fgRoot, const std::vector<std::filesystem::path>& sceneryFolders,
    Diagnostics& diagnostics, std::ostream* progress);

// The summary lines of a read: counts and what was left out.
std::vector<std::string> DescribeFlightGearScenery(const FlightGearScenery& scenery);

// The source table's row: --flightgear FOLDER with --flightgear-scenery FOLDER.
const SourceKind& FlightGearSource();

}  // namespace quorvel::importer
