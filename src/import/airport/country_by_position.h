// SPDX-License-Identifier: GPL-2.0-or-later
// The country of an airport that its sources leave without one, from its position.
#pragma once

#include <string_view>
#include <vector>

#include "import/airport/airport_model.h"

namespace quorvel::importer {

// Gives each airport without a country the country or territory whose land borders hold its
// position (its ISO code and the name of the ISO table), unless its source has a country field of
// its own (`countryFieldGiven`). An airport whose source gives only a name that is no ISO country
// ("England") keeps it and takes the code of its position, so that the country filters work. An
// airport with a code keeps it, even where the position says another (CountryDiffersFromPosition).
// At sea, in Antarctica or without a position nothing changes. Called once all sources are brought
// together, so that the open data's country comes first.
void FillCountriesFromPositions(std::vector<Airport>& airports);

// The code of the country whose land borders hold the airport's position; empty without a
// position, at sea or in Antarctica.
std::string_view CountryAtPosition(const Airport& airport);

// Whether the airport's country code (its source's or the open data's) is not the one whose land
// borders hold its position. Asked only for the statistics, so that an import without them does
// not look up the airports that have a country.
bool CountryDiffersFromPosition(const Airport& airport);

}  // namespace quorvel::importer
