// SPDX-License-Identifier: GPL-2.0-or-later
// How many written records and lines have a value in each field: the --stats table.
#pragma once

#include <array>
#include <iosfwd>
#include <vector>

#include "airport_data/record_format.h"
#include "import/airport/airport_model.h"
#include "import/writing/airspace.h"

namespace quorvel::importer {

struct Coverage {
  int records = 0;
  int runwayLines = 0;
  int parkingLines = 0;
  std::array<int, kHeaderFieldCount> header{};  // header fields that are not empty
  int approachAboveZero = 0;                    // approach frequencies above 0
  std::array<int, kRunwayFieldCount> runway{};  // runway line fields that are not empty
  int unknownSurface = 0;                       // runway lines whose surface is "Unknown"
  std::array<int, kParkingFieldCount> parking{};
  AirspaceTally airspace{};
  // Records by where their country came from, CountryOrigin's order and then those without one.
  std::array<int, 4> countryFrom{};
  int countryDiffersFromPosition = 0;  // the source's country kept against the borders'
};

// Measures the lines as the writer writes them; `airports` as PrepareForWriting returns them.
Coverage MeasureCoverage(const std::vector<Airport>& airports, const AirspaceTally& airspace);

// Markdown tables: every field with its count, the airspace class by rule, where the countries
// came from; and how many countries differ from the borders'.
void PrintCoverage(std::ostream& out, const Coverage& coverage);

}  // namespace quorvel::importer
