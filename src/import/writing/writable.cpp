// SPDX-License-Identifier: GPL-2.0-or-later
// What the data file can hold: an airport record needs a position and an elevation the program
// can show, and without runway lines it offers the user nowhere to land.
#include "import/writing/writable.h"

#include "airport_data/elevation.h"
#include "import/base/number_field.h"

namespace quorvel::importer {

// Decides whether an airport may reach the data file. The reporting check tests the position, then
// whether an elevation is present, then whether ElevationMetresFromFeet can convert it. It stops
// at the first failure and reports only that one. The quiet overload adds the runway requirement
// and runs the same checks against a local Diagnostics, leaving the caller's untouched.
// KeepAirportsWithRunways filters by runways alone and counts each airport it drops.
bool MayBeWritten(const Airport& airport, Diagnostics& diagnostics) {
  if (!airport.latitude || !airport.longitude) {
    diagnostics.LeaveOut(airport.sourceFile.text(), airport.sourceLine,
                         "airport \"" + airport.code +
                             "\" has no position (no runway, helipad, start location or datum)");
    return false;
  }
  if (!airport.elevationFt) {
    diagnostics.LeaveOut(airport.sourceFile.text(), airport.sourceLine,
                         "airport \"" + airport.code + "\" has no elevation");
    return false;
  }
  if (!ElevationMetresFromFeet(*airport.elevationFt)) {
    diagnostics.LeaveOut(airport.sourceFile.text(), airport.sourceLine,
                         "airport \"" + airport.code + "\" has an elevation of " +
                             WholeNumber(*airport.elevationFt) +
                             " ft, beyond what the program can show");
    return false;
  }
  return true;
}

bool MayBeWritten(const Airport& airport) {
  Diagnostics countOnly(nullptr);
  // The runway test runs first, so an airport without runways is refused before the other checks.
  return !airport.runways.empty() && MayBeWritten(airport, countOnly);
}

std::vector<Airport> KeepAirportsWithRunways(std::vector<Airport> airports,
                                             Diagnostics& diagnostics, int& leftOut) {
  // Reset first, so the count covers only this call.
  leftOut = 0;
  KeepAirports(airports, [&](const Airport& airport, std::size_t) {
    if (!airport.runways.empty()) {
      return true;
    }
    ++leftOut;
    // The closed-runway note is added only when closed runways were seen.
    diagnostics.LeaveOut(airport.sourceFile.text(), airport.sourceLine,
                         "airport \"" + airport.code + "\" has no open runway" +
                             (airport.closedRunways > 0 ? " (only closed ones)" : ""));
    return false;
  });
  return airports;
}

}  // namespace quorvel::importer
