// SPDX-License-Identifier: GPL-2.0-or-later
// Joins the airports of several sources by code.
#include "import/merge.h"

#include <iterator>

#include "import/frequencies.h"

namespace quorvel::import {

AirportsByCode::AirportsByCode(const std::vector<Airport>& airports) {
  for (const auto& airport : airports) {
    m_byCode.emplace(airport.code, &airport);  // the first of equal codes wins, as in the file
  }
  for (const auto& airport : airports) {
    for (const auto& other : airport.otherCodes) {
      m_byCode.emplace(other, &airport);
    }
  }
}

const Airport* AirportsByCode::Find(const Airport& airport) const {
  if (const auto it = m_byCode.find(airport.code); it != m_byCode.end()) {
    return it->second;
  }
  for (const auto& other : airport.otherCodes) {
    if (const auto it = m_byCode.find(other); it != m_byCode.end()) {
      return it->second;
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
    airport.countryCode = match->countryCode;
    if (airport.countryName.empty()) {
      airport.countryName = match->countryName;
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

}  // namespace quorvel::import
