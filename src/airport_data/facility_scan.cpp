// SPDX-License-Identifier: GPL-2.0-or-later
// Walks the block of a picked record and hands over its runway and parking rows in file order.
#include "airport_data/facility_scan.h"

#include <optional>
#include <string_view>
#include <utility>

#include "airport_data/airport_data_file.h"
#include "airport_data/airport_pick.h"
#include "airport_data/data_file_error.h"
#include "airport_data/line_reader.h"
#include "airport_data/record_format.h"

namespace quorvel {
namespace {

HeaderFields SplitAtLeast(const AirportDataFile& file, std::int64_t number, std::string_view line,
                          std::size_t needed, const char* kind) {
  HeaderFields fields = SplitFields(line);
  if (fields.size() < needed) {
    throw DataFileError(DataFileError::Parts{
        file.path(),
        number,
        {},
        std::string("the ") + kind + " line has " + std::to_string(fields.size()) + " field" +
            (fields.size() == 1 ? "" : "s") + " but needs at least " + std::to_string(needed),
        std::nullopt});
  }
  return fields;
}

DataFileError ScanFailure(const AirportDataFile& file, std::int64_t number, std::string reason) {
  return DataFileError(
      DataFileError::Parts{file.path(), number, {}, std::move(reason), std::nullopt});
}

DataFileError UnclosedBlock(const AirportDataFile& file, const AirportPick& pick,
                            std::int64_t number) {
  const std::int64_t opening = static_cast<std::int64_t>(pick.headerLine) + 1;
  std::string reason = "a \"{\" inside the record opened on line " + std::to_string(opening) +
                       ": that record's closing \"}\" is missing or damaged (a \"}\" must stand "
                       "alone on its line)";
  DataFileError::Parts parts{file.path(), number, {}, std::move(reason), std::nullopt};
  if (pick.headerLine > 0) {
    parts.reason += "; the record's header";
    parts.text = pick.headerText;
    if (pick.headerLength > pick.headerText.size()) {
      parts.wholeTextBytes = static_cast<std::size_t>(pick.headerLength);
    }
  }
  return DataFileError(std::move(parts));
}

}  // namespace

void ScanFacilities(const AirportDataFile& file, const AirportPick& pick,
                    const std::function<void(const RunwayRow&)>& onRunway,
                    const std::function<void(const ParkingRow&)>& onParking) {
  LineReader reader(file.path());
  reader.Seek(pick.braceOffset);
  std::int64_t number = static_cast<std::int64_t>(pick.headerLine) + 1;
  std::string_view line;
  if (!reader.Next(line) || line != kOpeningLine) {
    throw ScanFailure(file, number,
                      "the file changed since the airport was picked (this line is no longer "
                      "\"{\")");
  }
  for (;;) {
    ++number;
    if (!reader.Next(line)) {
      throw ScanFailure(file, number,
                        "read past the end of the file; the record whose \"{\" is line " +
                            std::to_string(pick.headerLine + 1) + " has no closing \"}\"");
    }
    if (line == kClosingLine) {
      return;
    }
    if (line == kOpeningLine) {
      // Only a record's opening line is "{" alone, so this one opens the next record: the
      // block was never closed. Reading on would list that record's rows under this one.
      throw UnclosedBlock(file, pick, number);
    }
    switch (ClassifyFacilityLine(line)) {
      case FacilityKind::Runway: {
        const HeaderFields f = SplitAtLeast(file, number, line, kRunwayFieldCount, "runway");
        onRunway(RunwayRow{f[1], f[2], f[3]});
        break;
      }
      case FacilityKind::Parking: {
        const HeaderFields f = SplitAtLeast(file, number, line, kParkingFieldCount, "parking");
        onParking(ParkingRow{f[1], f[2]});
        break;
      }
      case FacilityKind::Other:
        break;
    }
    // Any other line inside a block carries nothing to show and is passed over.
  }
}

}  // namespace quorvel
