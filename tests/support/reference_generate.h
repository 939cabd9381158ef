// SPDX-License-Identifier: GPL-2.0-or-later
// The plain pick and scan: every line they look at is fetched by re-reading the file from its
// start.
#pragma once

#include <functional>

#include "airport_data/airport_pick.h"
#include "airport_data/facility_scan.h"

namespace quorvel::reference {

// Counts the lines, then draws line numbers until the fetched line is "{", then fetches the line
// before it. Never ends on a file without a "{" line.
AirportPick Pick(const AirportDataFile& file, RandomSource& random);

// Fetches the block's lines one by one after the header line until "}".
void Scan(const AirportDataFile& file, const AirportPick& pick,
          const std::function<void(const RunwayRow&)>& onRunway,
          const std::function<void(const ParkingRow&)>& onParking);

}  // namespace quorvel::reference
