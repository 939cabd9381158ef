// SPDX-License-Identifier: GPL-2.0-or-later
// Walks the block of a picked record and hands over its runway and parking rows in file order.
#include "airport_data/facility_scan.h"

#include <algorithm>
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

// Tells a runway line from a parking line while the line goes by in pieces: a marker split
// between two pieces is found in the joint of the one's end and the other's start.
class MarkerScan {
 public:
  void Add(std::string_view piece) {
    std::string joint = m_tail;
    joint.append(piece.substr(0, kJoint));
    Look(joint);
    Look(piece);
    m_tail.append(piece.substr(piece.size() - std::min(piece.size(), kJoint)));
    m_tail.erase(0, m_tail.size() - std::min(m_tail.size(), kJoint));
  }

  FacilityKind kind() const {
    return m_runway    ? FacilityKind::Runway
           : m_parking ? FacilityKind::Parking
                       : FacilityKind::Other;
  }

 private:
  static constexpr std::size_t kJoint = std::max(kRunwayMarker.size(), kParkingMarker.size()) - 1;

  void Look(std::string_view text) {
    switch (ClassifyFacilityLine(text)) {
      case FacilityKind::Runway:
        m_runway = true;
        break;
      case FacilityKind::Parking:
        m_parking = true;
        break;
      case FacilityKind::Other:
        break;
    }
  }

  std::string m_tail;
  bool m_runway = false;
  bool m_parking = false;
};

// One line of the block, read in pieces: its kept fields and what kind of line it is.
struct BlockLine {
  KeptLine kept;
  FacilityKind kind = FacilityKind::Other;

  bool Is(std::string_view text) const { return kept.length == text.size() && kept.text == text; }
};

bool ReadBlockLine(LineReader& reader, BlockLine& line) {
  std::optional<FieldSplitter> splitter;
  MarkerScan markers;
  const bool read = reader.NextInPieces([&](std::string_view piece) {
    if (!splitter) {
      splitter.emplace(line.kept, reader.lineOffset());
    }
    splitter->Add(piece);
    markers.Add(piece);
  });
  if (read) {
    if (!splitter) {
      splitter.emplace(line.kept, reader.lineOffset());
    }
    splitter->Finish();
    line.kind = markers.kind();
  }
  return read;
}

void RequireFields(const AirportDataFile& file, std::int64_t number, const KeptLine& line,
                   std::size_t needed, const char* kind) {
  const std::vector<std::string>& fields = line.fields;
  if (fields.size() < needed) {
    throw DataFileError(DataFileError::Parts{
        file.path(),
        number,
        {},
        std::string("the ") + kind + " line has " + std::to_string(fields.size()) + " field" +
            (fields.size() == 1 ? "" : "s") + " but needs at least " + std::to_string(needed),
        std::nullopt});
  }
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

void ScanFacilityLines(const AirportDataFile& file, const AirportPick& pick,
                       const std::function<void(FacilityLine&)>& onLine) {
  LineReader reader(file.path());
  reader.Seek(pick.braceOffset);
  std::int64_t number = static_cast<std::int64_t>(pick.headerLine) + 1;
  std::string_view line;
  if (!reader.Next(line, kOpeningLine.size() + 1) || line != kOpeningLine) {
    throw ScanFailure(file, number,
                      "the file changed since the airport was picked (this line is no longer "
                      "\"{\")");
  }
  for (;;) {
    ++number;
    BlockLine block;
    if (!ReadBlockLine(reader, block)) {
      throw ScanFailure(file, number,
                        "read past the end of the file; the record whose \"{\" is line " +
                            std::to_string(pick.headerLine + 1) + " has no closing \"}\"");
    }
    if (block.Is(kClosingLine)) {
      return;
    }
    if (block.Is(kOpeningLine)) {
      // Only a record's opening line is "{" alone, so this one opens the next record: the
      // block was never closed. Reading on would list that record's rows under this one.
      throw UnclosedBlock(file, pick, number);
    }
    switch (block.kind) {
      case FacilityKind::Runway:
        RequireFields(file, number, block.kept, kRunwayFieldCount, "runway");
        break;
      case FacilityKind::Parking:
        RequireFields(file, number, block.kept, kParkingFieldCount, "parking");
        break;
      case FacilityKind::Other:
        // Any other line inside a block carries nothing to show and is passed over.
        continue;
    }
    FacilityLine facility{number, block.kind, std::move(block.kept)};
    onLine(facility);
  }
}

void ScanFacilities(const AirportDataFile& file, const AirportPick& pick,
                    const std::function<void(const RunwayRow&)>& onRunway,
                    const std::function<void(const ParkingRow&)>& onParking) {
  ScanFacilityLines(file, pick, [&](FacilityLine& line) {
    auto& f = line.kept.fields;
    if (line.kind == FacilityKind::Runway) {
      onRunway(RunwayRow{std::move(f[1]), std::move(f[2]), std::move(f[3]),
                         std::move(line.kept.longFields)});
    } else {
      onParking(ParkingRow{std::move(f[1]), std::move(f[2]), std::move(line.kept.longFields)});
    }
  });
}

}  // namespace quorvel
