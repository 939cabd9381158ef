// SPDX-License-Identifier: GPL-2.0-or-later
// The records of a data file, read by the data library, as the import's airports.
#include "import/sources/data_file/data_file_import.h"

#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "airport_data/airport_data_file.h"
#include "airport_data/data_file_error.h"
#include "airport_data/elevation.h"
#include "airport_data/position_text.h"
#include "airport_data/record_format.h"
#include "airport_data/record_reader.h"
#include "import/airport/airport_facts.h"
#include "import/airport/countries.h"
#include "import/airport/parking.h"
#include "import/airport/surfaces.h"
#include "import/base/input_file.h"
#include "import/base/number_field.h"
#include "import/base/text_encoding.h"

namespace quorvel::importer {
namespace {

// No airport has a thousand approach frequencies; a larger count is no count.
constexpr NumberRange kFrequencyCount{0.0, 999.0, ""};

// The data library's message, with the path and the quoted data text in UTF-8.
std::string Describe(const DataFileError& error) {
  return error.Describe(PathText(error.path()), ShownText(error.text().value_or(std::string())));
}

std::string Quoted(std::string_view text) {
  return "\"" + ShownText(Excerpt(text)) + "\"";
}

// A parking line as a parking place. A radius other than the writer's "18 m" is named and left
// out; the place is kept.
Parking ParkingPlace(const DataRecord::Parking& place, const std::filesystem::path& path,
                     Diagnostics& diagnostics) {
  std::string name = FieldText(place.name);
  std::string type = ParkingType(FieldText(place.type), name);
  const auto radius = ParkingRadiusMetres(place.radius);
  if (!radius && !FieldText(place.radius).empty()) {
    diagnostics.Note(QuotePath(path) + ", line " + std::to_string(place.line) +
                     ": parking radius " + Quoted(place.radius) +
                     " is no whole number of metres (\"18 m\"); the place is kept without it");
  }
  return Parking{std::move(name), radius, std::move(type)};
}

// A runway line as a runway; nothing when its length or width is no number of feet.
std::optional<Runway> RunwayOf(const DataRecord::Runway& line, const std::filesystem::path& path,
                               Diagnostics& diagnostics) {
  Runway runway;
  runway.ident = FieldText(line.designator);
  for (const auto& [text, name, value] :
       {std::tuple{&line.length, "runway length", &runway.lengthFt},
        std::tuple{&line.width, "runway width", &runway.widthFt}}) {
    FieldNumber number = ReadOptionalNumberField(*text, name, kRunwayFeet);
    if (!number.problem.empty()) {
      diagnostics.SkipRow(path, line.line, ShownText(number.problem));
      return std::nullopt;
    }
    *value = number.value;
  }
  SetWrittenSurface(runway, FieldText(line.surface));
  return runway;
}

// The writer gives B, C and D to airports with a control tower alone.
bool ClassWithTower(std::string_view airspaceClass) {
  const std::string letter = AsciiUpper(TrimBlanks(airspaceClass));
  return letter == "B" || letter == "C" || letter == "D";
}

std::optional<Airport> AirportOf(const DataRecord& record, const std::filesystem::path& path,
                                 Diagnostics& diagnostics) {
  const std::string& latitudeText = record.Field(HeaderFieldId::Latitude);
  const std::string& longitudeText = record.Field(HeaderFieldId::Longitude);
  const auto latitude = LatitudeDegrees(latitudeText);
  const auto longitude = LongitudeDegrees(longitudeText);
  if (!latitude || !longitude) {
    diagnostics.SkipRow(path, record.headerLine,
                        "the position " + Quoted(latitudeText) + ", " + Quoted(longitudeText) +
                            " is not a latitude and a longitude such as \"N51 28.65\", "
                            "\"W000 27.68\"");
    return std::nullopt;
  }
  const std::string& countText = record.Field(HeaderFieldId::ApproachFrequencies);
  const FieldNumber count = ReadNumberField(countText, "approach frequencies", kFrequencyCount);
  if (!count.problem.empty() || *count.value != std::floor(*count.value)) {
    diagnostics.SkipRow(path, record.headerLine,
                        count.problem.empty()
                            ? "approach frequencies " + Quoted(countText) + " is no whole number"
                            : ShownText(count.problem));
    return std::nullopt;
  }

  Airport airport;
  airport.code = FieldText(record.Field(HeaderFieldId::IcaoCode));
  airport.type = std::string(kDataFileAirportType);
  airport.name = FieldText(record.Field(HeaderFieldId::Name));
  airport.countryName = FieldText(record.Field(HeaderFieldId::Country));
  airport.countryCode = CountryCodeFor(airport.countryName);
  airport.countryFieldGiven = true;
  airport.latitude = latitude;
  airport.longitude = longitude;
  airport.elevationFt = record.elevationMetres / kMetresPerFoot;
  airport.airspaceClass = FieldText(record.Field(HeaderFieldId::AirspaceClass));
  airport.hasTower = ClassWithTower(airport.airspaceClass);
  airport.approachFrequencies = static_cast<int>(*count.value);
  airport.sourceLine = record.headerLine;
  for (const auto& line : record.runways) {
    if (auto runway = RunwayOf(line, path, diagnostics)) {
      airport.runways.push_back(std::move(*runway));
    }
  }
  for (const auto& place : record.parking) {
    airport.parking.push_back(ParkingPlace(place, path, diagnostics));
  }
  return airport;
}

}  // namespace

std::vector<Airport> ReadDataFile(const std::filesystem::path& path, Diagnostics& diagnostics,
                                  std::ostream* progress) {
  const AirportDataFile file(path);
  ProgressLine line(progress, "Reading " + PathText(path.filename()));
  std::vector<Airport> airports;
  const SourceFileName sourceFile(PathText(path));
  try {
    ReadRecords(file, [&](DataRecord& record, std::size_t number, std::size_t count) {
      if (auto airport = AirportOf(record, path, diagnostics)) {
        airport->sourceFile = sourceFile;
        airports.push_back(std::move(*airport));
      }
      // Every 256 records: often enough for a window's Cancel, rarely enough to cost nothing.
      if (number % 256 == 0 || number + 1 == count) {
        line.Update(static_cast<double>(number + 1) / static_cast<double>(count));
      }
    });
  } catch (const DataFileError& error) {
    throw ImportError(Describe(error));
  }
  line.Finish();
  return airports;
}

}  // namespace quorvel::importer
