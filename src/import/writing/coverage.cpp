// SPDX-License-Identifier: GPL-2.0-or-later
// Counts the fields of the lines the writer produces, so the table can never disagree with the
// file.
#include "import/writing/coverage.h"

#include <iterator>
#include <ostream>
#include <string>
#include <string_view>

#include "airport_data/airport_pick.h"
#include "airport_data/elevation.h"
#include "import/airport/country_by_position.h"
#include "import/writing/data_file_writer.h"

namespace quorvel::importer {
namespace {

// Builds the --stats table by formatting each airport's header, runway and parking lines with the
// writer's own functions, splitting them back into fields and counting the fields that are not
// empty. MeasureCoverage walks the airports once and fills a Coverage with these field counts, the
// line totals, where each country came from and the airspace tally it is handed. PrintCoverage
// then turns that Coverage into Markdown tables, with Share giving each count against its total.
// Because the counts come from the formatted lines, a change to a line format changes the table
// with no change here.
template <std::size_t N>
void CountFilled(const HeaderFields& fields, std::array<int, N>& counts) {
  // Stops at the shorter of N and the field count, so a line with fewer fields leaves the
  // remaining counters as they are, and extra fields are ignored.
  for (std::size_t i = 0; i < N && i < fields.size(); ++i) {
    counts[i] += fields[i].empty() ? 0 : 1;
  }
}

std::string Share(int part, int whole) {
  // Rounds to the nearest percent by adding half the whole before the integer division: 1 of 3
  // gives (100 + 1) / 3 = 33, and 2 of 3 gives (200 + 1) / 3 = 67. A whole of 0 gives 0% instead
  // of dividing by zero, and 100LL keeps the product from overflowing int.
  const int percent = whole > 0 ? static_cast<int>((100LL * part + whole / 2) / whole) : 0;
  return std::to_string(part) + " of " + std::to_string(whole) + " (" + std::to_string(percent) +
         "%)";
}

// One row of the field table: the kind of line, the field's index, what the field holds, and its
// formatted share.
struct Row {
  std::string_view line;
  std::size_t field;
  std::string_view holds;
  std::string value;
};

// Header rows are always counted against the record total; `more` adds a note after the share.
Row Header(const Coverage& c, HeaderFieldId id, std::string_view holds,
           const std::string& more = {}) {
  return {"header", Index(id), holds, Share(c.header[Index(id)], c.records) + more};
}

}  // namespace

Coverage MeasureCoverage(const std::vector<Airport>& airports, const AirspaceTally& airspace) {
  Coverage coverage;
  coverage.airspace = airspace;
  for (const auto& airport : airports) {
    // Elevation is converted as WriteRecords does: a missing or unconvertible value falls to 0, so
    // the line can still be formatted.
    const auto metres = ElevationMetresFromFeet(airport.elevationFt.value_or(0.0));
    const HeaderFields header = SplitFields(HeaderLine(airport, metres.value_or(0)));
    CountFilled(header, coverage.header);
    const std::string& approach = header[Index(HeaderFieldId::ApproachFrequencies)];
    // The field is written even when there are no approach frequencies, so it always counts as
    // filled; this counter keeps only the values other than 0.
    if (!approach.empty() && approach != "0") {
      ++coverage.approachAboveZero;
    }
    ++coverage.records;
    // A record with an empty country name goes into the last slot, "none"; the others are indexed
    // by their CountryOrigin value. The array therefore needs one slot per origin plus one.
    const std::size_t countryFrom = airport.countryName.empty()
                                        ? coverage.countryFrom.size() - 1
                                        : static_cast<std::size_t>(airport.countryOrigin);
    ++coverage.countryFrom[countryFrom];
    coverage.countryDiffersFromPosition += CountryDiffersFromPosition(airport) ? 1 : 0;
    // Field 0 is the marker word and the name after it: it has a value when a name follows.
    const auto named = [](const std::string& first, std::string_view marker) {
      // The field must hold the marker, a space and at least one more character: with a 6-letter
      // marker it needs 8 characters or more.
      return first.size() > marker.size() + 1 ? 1 : 0;
    };
    for (const auto& runway : airport.runways) {
      const HeaderFields fields = SplitFields(RunwayLine(runway));
      std::array<int, kRunwayFieldCount> filled{};
      CountFilled(fields, filled);
      // CountFilled always counts field 0, because the marker alone makes it non-empty; it is
      // replaced by the name test.
      filled[0] = named(fields[0], kRunwayMarker);
      for (std::size_t i = 0; i < filled.size(); ++i) {
        coverage.runway[i] += filled[i];
      }
      // Field 3 of a runway line is its surface.
      coverage.unknownSurface += fields[3] == "Unknown" ? 1 : 0;
      ++coverage.runwayLines;
    }
    for (const auto& parking : airport.parking) {
      const HeaderFields fields = SplitFields(ParkingLine(parking));
      std::array<int, kParkingFieldCount> filled{};
      CountFilled(fields, filled);
      filled[0] = named(fields[0], kParkingMarker);
      for (std::size_t i = 0; i < filled.size(); ++i) {
        coverage.parking[i] += filled[i];
      }
      ++coverage.parkingLines;
    }
  }
  return coverage;
}

void PrintCoverage(std::ostream& out, const Coverage& c) {
  const int n = c.records;
  // Runway rows are counted against the runway line total and parking rows against the parking
  // line total, not against the records.
  const Row rows[] = {
      Header(c, HeaderFieldId::IcaoCode, "ICAO code"),
      Header(c, HeaderFieldId::Latitude, "latitude"),
      Header(c, HeaderFieldId::Longitude, "longitude"),
      Header(c, HeaderFieldId::Elevation, "elevation (m)"),
      Header(c, HeaderFieldId::AirspaceClass, "airspace class"),
      Header(c, HeaderFieldId::ApproachFrequencies, "approach frequencies",
             "; above 0: " + Share(c.approachAboveZero, n)),
      Header(c, HeaderFieldId::Name, "name"),
      Header(c, HeaderFieldId::Country, "country"),
      {"runway", 0, "ident", Share(c.runway[0], c.runwayLines)},
      {"runway", 1, "length (ft)", Share(c.runway[1], c.runwayLines)},
      {"runway", 2, "width (ft)", Share(c.runway[2], c.runwayLines)},
      {"runway", 3, "surface",
       Share(c.runway[3], c.runwayLines) +
           "; \"Unknown\": " + Share(c.unknownSurface, c.runwayLines)},
      {"parking", 0, "name", Share(c.parking[0], c.parkingLines)},
      {"parking", 1, "radius", Share(c.parking[1], c.parkingLines)},
      {"parking", 2, "type", Share(c.parking[2], c.parkingLines)},
  };
  out << "Coverage: " << c.records << " records, " << c.runwayLines << " runway lines, "
      << c.parkingLines << " parking lines.\n\n"
      << "| line | field | holds | with a value |\n|---|---|---|---|\n";
  for (const auto& row : rows) {
    out << "| " << row.line << " | " << row.field << " | " << row.holds << " | " << row.value
        << " |\n";
  }
  out << "\n| airspace class from | records |\n|---|---|\n";
  // One row per AirspaceRule, turning the index back into the enum; this relies on the tally being
  // indexed in the enum's order.
  for (std::size_t i = 0; i < c.airspace.size(); ++i) {
    out << "| " << AirspaceRuleName(static_cast<AirspaceRule>(i)) << " | "
        << Share(c.airspace[i], n) << " |\n";
  }
  // In CountryOrigin's order, then the records without a country.
  const std::string_view countryFrom[] = {"the source", "the open data, by the airport's code",
                                          "the land borders around the position", "none"};
  // Compilation fails if the labels and the counters differ in number.
  static_assert(std::size(countryFrom) == std::tuple_size_v<decltype(c.countryFrom)>);
  out << "\n| country from | records |\n|---|---|\n";
  for (std::size_t i = 0; i < c.countryFrom.size(); ++i) {
    out << "| " << countryFrom[i] << " | " << Share(c.countryFrom[i], n) << " |\n";
  }
  out << "\nCountries that differ from the one whose land borders hold the position (the "
         "source's is written): "
      << c.countryDiffersFromPosition << ".\n";
}

}  // namespace quorvel::importer
