// SPDX-License-Identifier: GPL-2.0-or-later
// Walks the block of a picked record and hands over its runway and parking rows in file order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "airport_data/field_splitter.h"
#include "airport_data/record_format.h"

namespace quorvel {

class AirportDataFile;
struct AirportPick;

// Each text whole, or its first kKeptFieldBytes bytes when its field is among `longFields`
// (numbered as in the line: the runway's length is field 1, the parking's radius field 1).
struct RunwayRow {
  std::string length, width, surface;
  std::vector<LongField> longFields{};
  friend bool operator==(const RunwayRow&, const RunwayRow&) = default;
};
struct ParkingRow {
  std::string radius, type;
  std::vector<LongField> longFields{};
  friend bool operator==(const ParkingRow&, const ParkingRow&) = default;
};

// A line holding "RUNWAY" is a runway line, else one holding "PARKING" a parking line (both
// case-sensitive, anywhere in the line); any other line before the closing "}" is skipped,
// except a "{" line. Each row is handed over as soon as its line is read. Throws DataFileError
// naming the line for a runway line with fewer than 4 fields, a parking line with fewer than 3,
// a "{" line inside the block (its "}" is missing or damaged, so the next record has begun), or
// a block that runs into the end of the file. Lines are read in pieces and only the start of each
// field is kept, so that a line of megabytes costs what a short one does.
void ScanFacilities(const AirportDataFile& file, const AirportPick& pick,
                    const std::function<void(const RunwayRow&)>& onRunway,
                    const std::function<void(const ParkingRow&)>& onParking);

// A runway or parking line of a block as the scan reads it: its line number, its kind and its
// fields, kept as the rows keep theirs, field 0 (the marker and the runway's designator or the
// place's name) included.
struct FacilityLine {
  std::int64_t number = 0;
  FacilityKind kind = FacilityKind::Runway;
  KeptLine kept;
};

// The walk of ScanFacilities with the same checks and failures, handing over every runway and
// parking line with all its fields, for a reader that needs more than the shown ones.
void ScanFacilityLines(const AirportDataFile& file, const AirportPick& pick,
                       const std::function<void(FacilityLine&)>& onLine);

}  // namespace quorvel
