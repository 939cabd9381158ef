// SPDX-License-Identifier: GPL-2.0-or-later
// Parking types and radii that several sources derive the same way.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::importer {

// The parking type a start location's name suggests: CARGO, GATE, STAND, HANGAR, TIE-DOWN or
// RAMP (also when nothing fits).
std::string ParkingTypeFromName(std::string_view name);

// The type written for a parking place, the same for every source: the source's own `type`
// (Windows-1252, readable: "GATE", "RAMP GA") cleaned as a data-file field; where the source gives
// none, or one without a letter or digit ("-", blanks, punctuation), the type the place's `name`
// suggests, as for a place of a kind the source does not know.
std::string ParkingType(std::string_view type, std::string_view name);

// Radius in whole metres for the largest aircraft class of a 1300 row ("heavy|jets|props"); none
// where no class is known.
std::optional<int> RadiusForAircraftClasses(std::string_view classes);
// Radius in whole metres for an ICAO aerodrome reference code letter A..F (1301 rows); none for
// anything else.
std::optional<int> RadiusForWidthCode(std::string_view code);

}  // namespace quorvel::importer
