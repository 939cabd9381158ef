// SPDX-License-Identifier: GPL-2.0-or-later
// The country of a position on land, from the land borders built into the tool.
#pragma once

#include <cstddef>
#include <string_view>

namespace quorvel::importer {

// The ISO 3166-1 alpha-2 code of the country or territory whose land borders hold the position
// (Jersey "JE", Greenland "GL", Réunion "RE"); empty at sea, in Antarctica, in a disputed area
// that no country holds in the border data, and for a position out of range. Degrees, north and
// east positive. Safe to call from several threads.
std::string_view CountryAtPosition(double latitude, double longitude);

// The bytes the border table and its index take in memory.
std::size_t CountryBordersMemory();

}  // namespace quorvel::importer
