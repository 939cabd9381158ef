// SPDX-License-Identifier: GPL-2.0-or-later
// Reads the airports of one compiled scenery (BGL) file of FSX, Prepar3D or MSFS 2020.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/airport/airport_model.h"

namespace quorvel::importer {

// What an airport's delete record takes away from the same airport of the layers below it.
struct BglDeletes {
  bool runways = false;
  bool helipads = false;
  bool frequencies = false;
  bool parking = false;  // BGL keeps parking places among the taxiways, and deletes them with them
  std::vector<std::string> runwayIdents;  // single runways, as RunwayIdent writes them
  // Single frequencies, in kHz: the tower's and the approach's (others say nothing here).
  std::vector<std::int32_t> towerKhz;
  std::vector<std::int32_t> approachKhz;
};

// One airport as a BGL file gives it. Closed runways and helipads are counted in
// `airport.closedRunways` and left out of `airport.runways`.
struct BglAirport {
  Airport airport;
  bool closed = false;  // MSFS's closed-airport flag
  std::optional<BglDeletes> deletes;
  // The tower's frequencies in kHz, so that a layer above can delete them one by one;
  // `airport.hasTower` says whether any is left.
  std::vector<std::int32_t> towerKhz;
};

struct BglFile {
  std::vector<BglAirport> airports;
  int withoutCode = 0;  // airport records whose ICAO code is empty or does not decode
  // Set where the file is no BGL file of these simulators (an FS2004 file, another format): why
  // it was passed over. It then holds no airports.
  std::optional<std::string> passedOver;
};

// What an airport's runways make it: "heliport" with helipads only, "seaplane_base" with water
// runways only, else "land_airport".
std::string BglAirportType(const Airport& airport);

// Reads the airport sections and the name list of the file at `path`; every other section is
// passed over. Throws ImportError for a file that cannot be opened, and for a damaged one (sizes
// or counts that point outside the file, their parent or the record, a file cut short): the
// message names the file and the byte offset.
BglFile ReadBglFile(const std::filesystem::path& path);

// The same for bytes in memory; `path` only names them in messages and in the airports.
BglFile ParseBgl(std::string_view bytes, const std::filesystem::path& path);

}  // namespace quorvel::importer
