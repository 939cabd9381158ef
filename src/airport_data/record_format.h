// SPDX-License-Identifier: GPL-2.0-or-later
// What a record of the data file holds and how its lines are written: the one description of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// The header line's fields, by position. Field 6 is not shown; writers put the airport's name
// there.
enum class HeaderFieldId : std::size_t {
  IcaoCode = 0,
  Latitude = 1,
  Longitude = 2,
  Elevation = 3,  // whole or fractional metres
  AirspaceClass = 4,
  ApproachFrequencies = 5,
  Name = 6,
  Country = 7,
};
inline constexpr std::size_t kHeaderFieldCount = 8;
inline constexpr std::size_t kRunwayFieldCount = 4;   // marker and ident, length, width, surface
inline constexpr std::size_t kParkingFieldCount = 3;  // marker and name, radius, type

inline constexpr std::string_view kRunwayMarker = "RUNWAY";
inline constexpr std::string_view kParkingMarker = "PARKING";

constexpr std::size_t Index(HeaderFieldId id) {
  return static_cast<std::size_t>(id);
}

// "field 3 (elevation)": how messages name a header field.
std::string DescribeHeaderField(std::size_t index);

// A runway line holds "RUNWAY" anywhere; otherwise a parking line holds "PARKING" anywhere.
enum class FacilityKind { Runway, Parking, Other };
FacilityKind ClassifyFacilityLine(std::string_view line);

// The texts of one record's lines as a writer gives them, seen in the writer's own strings for
// the call that writes them. Each value is cleaned on writing (see CleanField), so that the line
// reads back into the same fields.
struct HeaderRecord {
  std::string_view icaoCode;
  std::string_view latitude;   // "N51 28.65"
  std::string_view longitude;  // "W000 27.68"
  std::string_view elevation;  // metres
  std::string_view airspaceClass;
  std::string_view approachFrequencies;
  std::string_view name;
  std::string_view country;
};
struct RunwayRecord {
  std::string_view designator;  // "09L/27R", written after the marker; not shown by the program
  std::string_view length;      // feet
  std::string_view width;       // feet
  std::string_view surface;
};
struct ParkingRecord {
  std::string_view name;    // "Gate 12", written after the marker; not shown by the program
  std::string_view radius;  // "18 m", see ParkingRadiusText
  std::string_view type;
};

// The radius field of a parking line for a radius in whole metres: "18 m".
std::string ParkingRadiusText(int metres);
// The whole metres of a radius field as ParkingRadiusText writes it, blanks around allowed;
// nothing for a blank field, for 0 and for any other text.
std::optional<int> ParkingRadiusMetres(std::string_view field);

// A value that may stand between two commas: control characters become blanks, "," becomes
// ";", blanks at both ends go. The bytes are Windows-1252 or UTF-8; both keep commas and
// controls below 0x80.
std::string CleanField(std::string_view text);
// The same appended to `out`, for writers that gather many lines in one buffer.
void AppendCleanField(std::string& out, std::string_view text);

// Every "RUNWAY" in `text` becomes "Runway" (likewise for any marker word), so that a value
// cannot change which kind of line it stands in.
std::string DefuseWord(std::string text, std::string_view word);

// Lines without their line end. A runway line never holds "PARKING"; a parking line never holds
// "RUNWAY"; a header always has exactly kHeaderFieldCount fields.
std::string WriteHeaderLine(const HeaderRecord& header);
std::string WriteRunwayLine(const RunwayRecord& runway);
std::string WriteParkingLine(const ParkingRecord& parking);
// The same lines appended to `out`, without their line end: a writer of many records gathers
// them in one buffer rather than making a string of each.
void AppendHeaderLine(std::string& out, const HeaderRecord& header);
void AppendRunwayLine(std::string& out, const RunwayRecord& runway);
void AppendParkingLine(std::string& out, const ParkingRecord& parking);

// The line end written after every line: CR LF, as the files users already have.
inline constexpr std::string_view kLineEnd = "\r\n";
inline constexpr std::string_view kOpeningLine = "{";
inline constexpr std::string_view kClosingLine = "}";

}  // namespace quorvel
