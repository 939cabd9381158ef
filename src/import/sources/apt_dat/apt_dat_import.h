// SPDX-License-Identifier: GPL-2.0-or-later
// Reads an X-Plane / FlightGear apt.dat (version 1000 and later, plain or gzip) into airports.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "import/airport/airport_model.h"
#include "import/base/diagnostics.h"
#include "import/base/input_file.h"
#include "import/sources/source.h"

namespace quorvel::importer {

// Land airports (row 1), seaplane bases (16) and heliports (17) with their runways (100), water
// runways (101), helipads (102), approach frequencies (55, 1055), control tower (row 1's tower
// flag, tower frequencies 54 and 1054), start locations (15, 1300 with 1301) and metadata (1302:
// ICAO code, country, datum). The radio rows 50-56 count only for an airport without any of the
// rows 1050-1056. Airports whose name starts with "[X]" (closed) are passed over. Bad rows are
// reported and skipped; an airport without any position is kept without one (it is left out
// when written). Throws ImportError for a missing file or a version before 1000.
std::vector<Airport> ReadAptDat(const std::filesystem::path& path, Diagnostics& diagnostics,
                                std::ostream* progress);
// The same for a file already opened, from its first line: for sources that read several apt.dat
// files of one installation, or an apt.dat inside a file of their own.
std::vector<Airport> ReadAptDat(InputFile& input, Diagnostics& diagnostics, std::ostream* progress);

// The same, appending to `airports`: for installations that read several files into one list,
// without a copy of each file's airports. When it throws, `airports` holds what was read before
// the damage, perhaps one airport half read.
void ReadAptDat(const std::filesystem::path& path, Diagnostics& diagnostics, std::ostream* progress,
                std::vector<Airport>& airports);
void ReadAptDat(InputFile& input, Diagnostics& diagnostics, std::ostream* progress,
                std::vector<Airport>& airports);

// The source table's row: --apt-dat FILE.
const SourceKind& AptDatSource();

}  // namespace quorvel::importer
