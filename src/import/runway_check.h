// SPDX-License-Identifier: GPL-2.0-or-later
// Leaves out airports that have no open runway, water runway or helipad left to show.
#pragma once

#include <vector>

#include "import/airport_model.h"
#include "import/diagnostics.h"

namespace quorvel::import {

// The airports with at least one runway line, in their given order. Each airport left out is
// reported through `diagnostics` (and counted among its left-out airports); `leftOut` is set to
// how many there were.
std::vector<Airport> KeepAirportsWithRunways(std::vector<Airport> airports,
                                             Diagnostics& diagnostics, int& leftOut);

}  // namespace quorvel::import
