// SPDX-License-Identifier: GPL-2.0-or-later
// Whole records through the pick and the facility scan, and positions read back as degrees.
#include "airport_data/record_reader.h"

#include <charconv>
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

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Hemisphere, whole degrees, blanks, minutes: the form FormatLatitude and FormatLongitude write.
std::optional<double> Degrees(std::string_view text, char positive, char negative, double limit) {
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && IsBlank(text.back())) {
    text.remove_suffix(1);
  }
  if (text.empty() || (text.front() != positive && text.front() != negative)) {
    return std::nullopt;
  }
  const bool isNegative = text.front() == negative;
  text.remove_prefix(1);
  std::size_t digits = 0;
  while (digits < text.size() && IsDigit(text[digits])) {
    ++digits;
  }
  std::size_t blanks = digits;
  while (blanks < text.size() && IsBlank(text[blanks])) {
    ++blanks;
  }
  const std::string_view whole = text.substr(0, digits);
  const std::string_view minutes = text.substr(blanks);
  const auto point = minutes.find('.');
  const std::string_view minuteWhole = minutes.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : minutes.substr(point + 1);
  const auto allDigits = [](std::string_view part) {
    for (const char c : part) {
      if (!IsDigit(c)) {
        return false;
      }
    }
    return true;
  };
  if (whole.empty() || whole.size() > 3 || blanks == digits || minuteWhole.empty() ||
      minuteWhole.size() > 2 || !allDigits(minuteWhole) || !allDigits(fraction) ||
      (point != std::string_view::npos && fraction.empty())) {
    return std::nullopt;
  }
  double degrees = 0.0;
  double minuteValue = 0.0;
  std::from_chars(whole.data(), whole.data() + whole.size(), degrees);
  if (std::from_chars(minutes.data(), minutes.data() + minutes.size(), minuteValue).ec !=
      std::errc()) {
    return std::nullopt;
  }
  const double value = degrees + minuteValue / 60.0;
  if (minuteValue >= 60.0 || value > limit) {
    return std::nullopt;
  }
  return isNegative ? -value : value;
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

std::optional<double> LatitudeDegrees(std::string_view field1) {
  return Degrees(field1, 'N', 'S', 90.0);
}

std::optional<double> LongitudeDegrees(std::string_view field2) {
  return Degrees(field2, 'E', 'W', 180.0);
}

}  // namespace quorvel
