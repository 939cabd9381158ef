// SPDX-License-Identifier: GPL-2.0-or-later
// Joins the airports of several sources by code.
#include "import/airport/merge.h"

#include <iterator>

#include "import/airport/frequencies.h"

namespace quorvel::importer {

namespace {

// Heliports and seaplane bases are places of their own kind: one never stands for an airport of
// another kind that happens to share its code.
enum class PlaceKind { Airport, Heliport, SeaplaneBase };

PlaceKind KindOf(const Airport& airport) {
  if (airport.type == "heliport") {
    return PlaceKind::Heliport;
  }
  if (airport.type == "seaplane_base") {
    return PlaceKind::SeaplaneBase;
  }
  return PlaceKind::Airport;
}

}  // namespace

AirportsByCode::AirportsByCode(const std::vector<Airport>& airports) {
  for (const auto& airport : airports) {
    m_byCode[airport.code].push_back(&airport);  // the first of equal codes wins, as in the file
  }
  for (const auto& airport : airports) {
    for (const auto& other : airport.otherCodes) {
      m_byOtherCode[other].push_back(&airport);
    }
  }
}

const Airport* AirportsByCode::Find(const Airport& airport) const {
  const PlaceKind kind = KindOf(airport);
  auto first = [&](const Index& index, const std::string& code) -> const Airport* {
    const auto it = index.find(code);
    if (it == index.end()) {
      return nullptr;
    }
    for (const Airport* candidate : it->second) {
      if (KindOf(*candidate) == kind) {
        return candidate;
      }
    }
    return nullptr;
  };
  auto byEither = [&](const std::string& code) {
    const Airport* match = first(m_byCode, code);
    return match != nullptr ? match : first(m_byOtherCode, code);
  };
  if (const Airport* match = byEither(airport.code)) {
    return match;
  }
  for (const auto& other : airport.otherCodes) {
    if (const Airport* match = byEither(other)) {
      return match;
    }
  }
  return nullptr;
}

int MergeOpenData(std::vector<Airport>& airports, const std::vector<Airport>& added) {
  const AirportsByCode byCode(added);
  int matched = 0;
  for (auto& airport : airports) {
    const Airport* match = byCode.Find(airport);
    if (match == nullptr) {
      continue;
    }
    ++matched;
    airport.parking = match->parking;
    if (!airport.elevationFt) {
      airport.elevationFt = match->elevationFt;
    }
    // Where the first source lists only closed runways, the other's older list would bring them
    // back.
    if (airport.runways.empty() && airport.closedRunways == 0) {
      airport.runways = match->runways;
    }
    MergeRadio(airport, *match);
  }
  return matched;
}

int FillFromOpenData(std::vector<Airport>& simulator, const std::vector<Airport>& openData) {
  const AirportsByCode byCode(openData);
  int matched = 0;
  for (auto& airport : simulator) {
    const Airport* match = byCode.Find(airport);
    if (match == nullptr) {
      continue;
    }
    ++matched;
    // The simulator has the airport open, whatever the open data says about it.
    if (!match->type.empty() && match->type != "closed" && match->type != "land_airport") {
      airport.type = match->type;
    }
    if (!match->countryCode.empty()) {
      airport.countryCode = match->countryCode;
    }
    if (airport.countryName.empty() && !match->countryName.empty()) {
      airport.countryName = match->countryName;
      airport.countryOrigin = CountryOrigin::OpenData;
    }
    if (airport.name.empty()) {
      airport.name = match->name;
    }
    if (airport.parking.empty()) {
      airport.parking = match->parking;
    }
  }
  return matched;
}

void AddMissingAirports(std::vector<Airport>& airports, std::vector<Airport> further) {
  std::vector<Airport> missing;
  {
    const AirportsByCode byCode(airports);
    for (auto& airport : further) {
      if (byCode.Find(airport) == nullptr) {
        missing.push_back(std::move(airport));
      }
    }
  }
  airports.insert(airports.end(), std::make_move_iterator(missing.begin()),
                  std::make_move_iterator(missing.end()));
}

}  // namespace quorvel::importer
