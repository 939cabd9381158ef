// SPDX-License-Identifier: GPL-2.0-or-later
// Parking types and radii that several sources derive the same way.
#pragma once

#include <string>
#include <string_view>

namespace quorvel::import {

// The parking type a start location's name suggests: CARGO, GATE, STAND, HANGAR, TIE-DOWN or
// RAMP (also when nothing fits).
std::string ParkingTypeFromName(std::string_view name);

// Radius in metres for the largest aircraft class of a 1300 row ("heavy|jets|props").
std::string RadiusForAircraftClasses(std::string_view classes);
// Radius in metres for an ICAO aerodrome reference code letter A..F (1301 rows).
std::string RadiusForWidthCode(std::string_view code);

}  // namespace quorvel::import
