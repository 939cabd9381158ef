// SPDX-License-Identifier: GPL-2.0-or-later
// Reads the OurAirports CSV set into airports with runways, frequencies and country names.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <vector>

#include "import/airport/airport_model.h"
#include "import/base/diagnostics.h"
#include "import/sources/source.h"

namespace quorvel::importer {

// The four files of the set, found in one folder under their usual names.
struct OurAirportsFiles {
  std::filesystem::path airports, runways, frequencies, countries;
  static OurAirportsFiles InFolder(const std::filesystem::path& folder);
};

// Airports in file order. Rows that cannot be read are reported and skipped; closed runways are
// left out. `progress` null: no progress line. Throws ImportError for a missing file or column.
std::vector<Airport> ReadOurAirports(const OurAirportsFiles& files, Diagnostics& diagnostics,
                                     std::ostream* progress);

// The source table's row: --ourairports FOLDER.
const SourceKind& OurAirportsSource();

}  // namespace quorvel::importer
