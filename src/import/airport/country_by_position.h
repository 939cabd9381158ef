// SPDX-License-Identifier: GPL-2.0-or-later
// The country of an airport that its sources leave without one, from its position.
#pragma once

#include <vector>

#include "import/airport/airport_model.h"

namespace quorvel::importer {

// Gives each airport without a country the country or territory whose land borders hold its
// position (its ISO code and the name of the ISO table), unless its source has a country field of
// its own (`countryFieldGiven`). An airport whose source gives only a name that is no ISO country
// ("England") keeps it and takes the code of its position, so that the country filters work. Where
// the airport's code and the position's differ, the airport's is kept and
// `countryDiffersFromPosition` set. At sea, in Antarctica or without a position nothing changes.
// Called once all sources are brought together, so that the open data's country comes first.
void FillCountriesFromPositions(std::vector<Airport>& airports);

}  // namespace quorvel::importer
