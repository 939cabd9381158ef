// SPDX-License-Identifier: GPL-2.0-or-later
// An airport record without runway lines offers the user nowhere to land, so none is written.
#include "import/runway_check.h"

namespace quorvel::import {

std::vector<Airport> KeepAirportsWithRunways(std::vector<Airport> airports,
                                             Diagnostics& diagnostics, int& leftOut) {
  leftOut = 0;
  // Kept in place: an airport record is only moved to close a gap left by one before it.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < airports.size(); ++i) {
    Airport& airport = airports[i];
    if (airport.runways.empty()) {
      ++leftOut;
      diagnostics.LeaveOut(airport.sourceFile, airport.sourceLine,
                           "airport \"" + airport.code + "\" has no open runway" +
                               (airport.closedRunways > 0 ? " (only closed ones)" : ""));
      continue;
    }
    if (kept != i) {
      airports[kept] = std::move(airport);
    }
    ++kept;
  }
  airports.erase(airports.begin() + static_cast<std::ptrdiff_t>(kept), airports.end());
  return airports;
}

}  // namespace quorvel::import
