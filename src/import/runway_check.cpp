// SPDX-License-Identifier: GPL-2.0-or-later
// An airport record without runway lines offers the user nowhere to land, so none is written.
#include "import/runway_check.h"

namespace quorvel::import {

std::vector<Airport> KeepAirportsWithRunways(std::vector<Airport> airports,
                                             Diagnostics& diagnostics, int& leftOut) {
  leftOut = 0;
  KeepAirports(airports, [&](const Airport& airport, std::size_t) {
    if (!airport.runways.empty()) {
      return true;
    }
    ++leftOut;
    diagnostics.LeaveOut(airport.sourceFile, airport.sourceLine,
                         "airport \"" + airport.code + "\" has no open runway" +
                             (airport.closedRunways > 0 ? " (only closed ones)" : ""));
    return false;
  });
  return airports;
}

}  // namespace quorvel::import
