// SPDX-License-Identifier: GPL-2.0-or-later
// Reads a data file of the program's own format back into airports, through the data library.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <vector>

#include "import/airport/airport_model.h"
#include "import/base/diagnostics.h"
#include "import/sources/source.h"

namespace quorvel::importer {

// The type of every airport of a data file, which records no size: the type of the simulators'
// airports, which the presets take too.
inline constexpr std::string_view kDataFileAirportType = "land_airport";

// Every record of the file as an airport, in file order: code, name, country, position,
// elevation, airspace class, the count of approach frequencies, runways and parking places. A
// control tower is taken from the airspace class (B, C or D, the classes the writer gives an
// airport with a tower). A record whose position or count of approach frequencies cannot be read
// is reported and skipped, and so is a runway line whose length or width is no number of feet.
// Throws ImportError, with the data library's message, for a file the program itself would
// refuse on any of its records (or cannot open); `progress` null: no progress line.
std::vector<Airport> ReadDataFile(const std::filesystem::path& path, Diagnostics& diagnostics,
                                  std::ostream* progress);

// The source table's row: --data-file FILE.
const SourceKind& DataFileSource();

}  // namespace quorvel::importer
