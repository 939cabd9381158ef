// SPDX-License-Identifier: GPL-2.0-or-later
// What may be written into the data file: the one rule, asked of one airport or of a whole read.
#pragma once

#include <vector>

#include "import/airport/airport_model.h"
#include "import/base/diagnostics.h"

namespace quorvel::importer {

// Whether the airport has what its header line needs (a position, an elevation the program can
// show); reports it through `diagnostics` as left out when not.
bool MayBeWritten(const Airport& airport, Diagnostics& diagnostics);

// The whole rule, asked quietly: what MayBeWritten above asks, and at least one runway line.
// What passes the filters and this is what WriteImport writes.
bool MayBeWritten(const Airport& airport);

// The airports with at least one runway line, in their given order. Each airport left out is
// reported through `diagnostics` (and counted among its left-out airports); `leftOut` is set to
// how many there were.
std::vector<Airport> KeepAirportsWithRunways(std::vector<Airport> airports,
                                             Diagnostics& diagnostics, int& leftOut);

}  // namespace quorvel::importer
