// SPDX-License-Identifier: GPL-2.0-or-later
// Joins the airports of several sources: open data with open data, a simulator's with open data.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "import/airport/airport_model.h"

namespace quorvel::importer {

// Finds the airport of another source that stands for the same place: by its code first, then by
// any of its other codes; a heliport only for a heliport, a seaplane base only for a seaplane
// base. Where several airports share a code, the first one given wins.
class AirportsByCode {
 public:
  explicit AirportsByCode(const std::vector<Airport>& airports);
  const Airport* Find(const Airport& airport) const;

 private:
  using Index = std::unordered_map<std::string, std::vector<const Airport*>>;
  Index m_byCode;
  Index m_byOtherCode;
};

// Gives each airport of the first open-data source the parking places of the `added` airport with
// the same code (its ICAO code first, then its other codes); where the first has no elevation or
// lists no runway at all, the added one's are taken. Approach frequencies and the control tower
// of both count. Returns how many airports found their counterpart.
int MergeOpenData(std::vector<Airport>& airports, const std::vector<Airport>& added);

// The simulator's database decides which airports there are and what they have; the open data
// (already joined) only fills what the simulator cannot say: the airport's type (large_airport,
// ...) and ISO country code, its name and country name where the simulator has none, and parking
// places where the simulator lists none. Airports are matched by code as the open-data join does.
// Returns how many simulator airports found their counterpart.
int FillFromOpenData(std::vector<Airport>& simulator, const std::vector<Airport>& openData);

// Appends the airports of a further simulator source that `airports` lacks (matched by code as
// above): the source read first wins where both have an airport.
void AddMissingAirports(std::vector<Airport>& airports, std::vector<Airport> further);

}  // namespace quorvel::importer
