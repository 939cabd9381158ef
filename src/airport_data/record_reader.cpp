// SPDX-License-Identifier: GPL-2.0-or-later
// Whole records through the pick and the facility scan.
#include "airport_data/record_reader.h"

#include <utility>

#include "airport_data/airport_data_file.h"
#include "airport_data/airport_pick.h"
#include "airport_data/facility_scan.h"

namespace quorvel {
namespace {

// Field `index` of a facility line whole: a long one is read again from the file.
std::string WholeField(const AirportDataFile& file, const FacilityLine& line, std::size_t index) {
  std::string text;
  ReadKeptField(file, line.kept.longFields, index, line.kept.fields[index],
                [&text](std::string_view piece) { text.append(piece); });
  return text;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

void ReadRecords(const AirportDataFile& file,
                 const std::function<void(DataRecord&, std::size_t, std::size_t)>& onRecord) {
  ForEachRecord(file, [&](const AirportPick& pick, std::size_t number, std::size_t count) {
    DataRecord record;
    record.headerLine = pick.headerLine;
    const PickedHeader header(file, pick);
    for (std::size_t i = 0; i < kHeaderFieldCount; ++i) {
      record.header.push_back(header.WholeField(static_cast<HeaderFieldId>(i)));
    }
    header.ElevationFeet();  // the program refuses an elevation it cannot show in feet
    record.elevationMetres = ElevationMetres(record.Field(HeaderFieldId::Elevation));
    ScanFacilityLines(file, pick, [&](FacilityLine& line) {
      if (line.kind == FacilityKind::Runway) {
        record.runways.push_back(
            {line.number, std::string(MarkedValue(WholeField(file, line, 0), kRunwayMarker)),
             WholeField(file, line, 1), WholeField(file, line, 2), WholeField(file, line, 3)});
      } else {
        record.parking.push_back(
            {line.number, std::string(MarkedValue(WholeField(file, line, 0), kParkingMarker)),
             WholeField(file, line, 1), WholeField(file, line, 2)});
      }
    });
    onRecord(record, number, count);
  });
}

std::string_view MarkedValue(std::string_view field0, std::string_view marker) {
  if (!field0.starts_with(marker)) {
    return field0;
  }
  field0.remove_prefix(marker.size());
  while (!field0.empty() && IsBlank(field0.front())) {
    field0.remove_prefix(1);
  }
  return field0;
}

}  // namespace quorvel
