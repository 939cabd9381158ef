// SPDX-License-Identifier: GPL-2.0-or-later
// Readable names for the short codes a Little Navmap scenery database stores.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "import/airport/airport_model.h"
#include "import/airport/surfaces.h"

namespace quorvel::importer {

// Runway surface codes: "A" asphalt, "C" concrete, "G" grass, "W" water, "UH"/"US" unspecified
// hard/soft, ... Hard as the simulators treat it: asphalt, bitumen, brick, cement, concrete,
// macadam, tarmac and unspecified hard. Empty and "UNKNOWN" give "Unknown"; a code this table
// does not know is kept as written and is not hard.
Surface NameLittleNavmapSurface(std::string_view code);

// A parking type code ("GH", "RGAS", "RC", "T", "FUEL", ...) as the type written in the data file
// ("GATE HEAVY") and the word that names the place when the database has no name of its own
// ("Gate", "Ramp GA"). Both empty for a code this table does not know.
struct ParkingTypeName {
  std::string_view type;
  std::string_view place;
};
ParkingTypeName NameLittleNavmapParkingType(std::string_view code);

// One parking row of the database as a parking line. `name` is a name code ("GA" -> "Gate A",
// "NP" -> "N Parking"; "P" and "NONE" say nothing, so the type names the place) when `number`
// is 0 or more, and the place's own text (X-Plane start locations) when `number` is negative
// or missing. The number follows the name, then the suffix ("Gate A 12B"). `radiusFeet` becomes
// whole metres. Parking for ground vehicles is no place for an aircraft: nullopt.
std::optional<Parking> LittleNavmapParking(std::string_view name, std::optional<long long> number,
                                           std::string_view suffix, std::string_view type,
                                           std::optional<double> radiusFeet);

// The simulator a database was loaded from, by the metadata's data_source: "MSFS" ->
// "MSFS 2020", "XP12" -> "X-Plane 12", ...; an unknown value is kept as written.
std::string NameLittleNavmapSimulator(std::string_view dataSource);

// The ICAO size letter (A-F) of an X-Plane start location, from the radius Little Navmap gives it
// (25, 40, 60, 80, 100 or 130 ft); '\0' for any other radius.
char XPlaneWidthCode(const std::optional<double>& radiusFeet);

}  // namespace quorvel::importer
