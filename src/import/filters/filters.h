// SPDX-License-Identifier: GPL-2.0-or-later
// Chooses the airports that go into the data file: the pilot's filters.
#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "import/airport/airport_model.h"

namespace quorvel::importer {

// Closed airports (type "closed") never pass, whatever the filters say.
struct Filters {
  std::vector<std::string> types;              // empty: every type
  std::vector<std::string> countries;          // ISO codes or names; empty: all
  std::vector<std::string> excludedCountries;  // ISO codes or names
  std::optional<double> minRunwayFt;           // longest runway (not helipad) at least this
  bool hardOnly = false;                       // at least one hard-surface runway (of minRunwayFt)
  bool withParking = false;
  bool toweredOnly = false;
  // Only airports that add-on scenery defines or changes (Airport::addOn); a source that knows
  // no add-on scenery gives none.
  bool addOnOnly = false;
  std::unordered_set<std::string> excludedCodes;  // upper case; any code of the airport counts
  std::optional<std::string> near;  // an airport code, or "lat,lon" in decimal degrees
  double minNm = 0;
  std::optional<double> maxNm;

  bool operator==(const Filters&) const = default;
};

// The filters made ready to be asked of one airport after another: the countries looked up and
// the centre found once.
class AirportFilter {
 public:
  // Throws ImportError when `filters.near` names no airport of `airports` and is no position.
  AirportFilter(const std::vector<Airport>& airports, const Filters& filters);

  bool Passes(const Airport& airport) const;
  // Every filter but the distance from the centre, for a caller that keeps the distances.
  bool PassesAllButDistance(const Airport& airport) const;
  // Whether a distance from the centre lies in the band; true without a centre.
  bool PassesDistance(double nm) const;
  // The airport's distance from the centre in nautical miles; nothing without a centre or a
  // position.
  std::optional<double> DistanceNm(const Airport& airport) const;
  // Where distances are measured from: latitude and longitude; nothing without `near`.
  const std::optional<std::pair<double, double>>& centre() const { return m_centre; }

 private:
  struct Country {
    std::string upper;
    std::string code;
  };
  static std::vector<Country> Countries(const std::vector<std::string>& entries);
  static bool CountryMatches(const Airport& airport, const std::vector<Country>& wanted);

  Filters m_filters;
  std::vector<std::string> m_types;  // lower case
  std::vector<Country> m_countries;
  std::vector<Country> m_excludedCountries;
  std::optional<std::pair<double, double>> m_centre;
};

// The airports that pass every filter, in their given order. Throws ImportError when `near`
// names no airport of `airports` and is no position either.
std::vector<Airport> ApplyFilters(std::vector<Airport> airports, const Filters& filters);

// Parses "lat,lon"; nullopt when the text is not two numbers in range.
std::optional<std::pair<double, double>> ParsePosition(const std::string& text);

}  // namespace quorvel::importer
