// SPDX-License-Identifier: GPL-2.0-or-later
// Chooses the airports that go into the data file: the pilot's filters.
#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "import/airport_model.h"

namespace quorvel::import {

// Closed airports (type "closed") never pass, whatever the filters say.
struct Filters {
  std::vector<std::string> types;              // empty: every type
  std::vector<std::string> countries;          // ISO codes or names; empty: all
  std::vector<std::string> excludedCountries;  // ISO codes or names
  std::optional<double> minRunwayFt;           // longest runway (not helipad) at least this
  bool hardOnly = false;                       // at least one hard-surface runway (of minRunwayFt)
  bool withParking = false;
  bool toweredOnly = false;
  std::unordered_set<std::string> excludedCodes;  // upper case; any code of the airport counts
  std::optional<std::string> near;  // an airport code, or "lat,lon" in decimal degrees
  double minNm = 0;
  std::optional<double> maxNm;

  bool operator==(const Filters&) const = default;
};

// The airports that pass every filter, in their given order. Throws ImportError when `near`
// names no airport of `airports` and is no position either.
std::vector<Airport> ApplyFilters(std::vector<Airport> airports, const Filters& filters);

// Parses "lat,lon"; nullopt when the text is not two numbers in range.
std::optional<std::pair<double, double>> ParsePosition(const std::string& text);

}  // namespace quorvel::import
