// SPDX-License-Identifier: GPL-2.0-or-later
// Turns the import's airports into data-file records, written by the data library's writers.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "import/airport/airport_model.h"
#include "import/base/diagnostics.h"

namespace quorvel::importer {

// The airport's header line; the airport's name goes into the field the program does not show.
std::string HeaderLine(const Airport& airport, int elevationMetres);
// "RUNWAY <ident>,<length ft>,<width ft>,<surface>", never holding "PARKING".
std::string RunwayLine(const Runway& runway);
// "PARKING <name>,<radius>,<type>", never holding "RUNWAY".
std::string ParkingLine(const Parking& parking);

// Leaves out (and reports) airports without a usable position or elevation, and sorts the rest
// by code, then by the source's own key, so that the same input always gives the same file.
std::vector<Airport> PrepareForWriting(std::vector<Airport> airports, Diagnostics& diagnostics);

struct WriteCounts {
  int airports = 0;
  int runways = 0;
  int parking = 0;
};

// Writes every airport of PrepareForWriting's result as one record.
WriteCounts WriteRecords(std::ostream& out, const std::vector<Airport>& airports);

}  // namespace quorvel::importer
