// SPDX-License-Identifier: GPL-2.0-or-later
// Reads a Little Navmap scenery database (SQLite) into airports, without ever writing to it.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "import/airport/airport_model.h"
#include "import/sources/source.h"

namespace quorvel::importer {

struct LittleNavmapScenery {
  std::vector<Airport> airports;  // open airports in the database's order, with open runways
  std::string simulator;          // "MSFS 2020", "X-Plane 12", ...; empty when not recorded
  std::string loaded;             // when Little Navmap loaded the scenery, as it wrote it
  std::string airacCycle;         // empty when not recorded
  int closedAirports = 0;
  int closedRunways = 0;
};

// Reads the tables airport, runway (with runway_end for the idents and closed markings), parking,
// com and metadata. The database is opened read-only and read inside one read transaction, so
// that it is safe to read while Little Navmap has it open. Throws ImportError, naming the file,
// for a missing or unreadable file, a file that is not an SQLite database, a missing table or
// column (named), a database without any airport, and a database locked by a writer.
// `progress` null: no progress line.
LittleNavmapScenery ReadLittleNavmap(const std::filesystem::path& path, std::ostream* progress);

// What a database says about itself, without reading its airports.
struct LittleNavmapInfo {
  std::string simulator;  // as in LittleNavmapScenery
  std::string loaded;
  std::string airacCycle;
};

// Opens the database read-only, as ReadLittleNavmap does, and reads only its metadata table.
// Throws ImportError as ReadLittleNavmap does.
LittleNavmapInfo ReadLittleNavmapInfo(const std::filesystem::path& path);

// The SELECT statements ReadLittleNavmap runs on the database at `path`, for measuring them
// elsewhere. Throws ImportError as ReadLittleNavmap does.
std::vector<std::string> LittleNavmapQueries(const std::filesystem::path& path);

// The summary line of a read, such as
// "\"<path>\": MSFS 2020 scenery loaded 2024-05-01T10:22:00, AIRAC cycle 2405: 11 open airports;
// left out as closed: 1 airport and 1 runway."
// The load time and the AIRAC cycle are left out where the database does not record them, and
// "MSFS 2020 scenery" reads "scenery of an unnamed simulator" where it names no simulator.
std::string DescribeScenery(const std::filesystem::path& path, const LittleNavmapScenery& scenery);

// The source table's row: --little-navmap FILE.
const SourceKind& LittleNavmapSource();

}  // namespace quorvel::importer
