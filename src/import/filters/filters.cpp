// SPDX-License-Identifier: GPL-2.0-or-later
// Airport filters.
#include "import/filters/filters.h"

#include <algorithm>
#include <unordered_map>

#include "import/airport/countries.h"
#include "import/base/diagnostics.h"
#include "import/base/geo.h"
#include "import/base/number_field.h"
#include "import/base/text_encoding.h"

namespace quorvel::importer {
namespace {

bool RunwayFilterPasses(const Airport& airport, const Filters& filters) {
  if (!filters.minRunwayFt && !filters.hardOnly) {
    return true;
  }
  return std::any_of(airport.runways.begin(), airport.runways.end(), [&](const Runway& runway) {
    if (runway.kind == RunwayKind::Helipad) {
      return false;
    }
    if (filters.hardOnly && !runway.hardSurface) {
      return false;
    }
    return !filters.minRunwayFt || (runway.lengthFt && *runway.lengthFt >= *filters.minRunwayFt);
  });
}

bool IsExcluded(const Airport& airport, const std::unordered_set<std::string>& codes) {
  if (codes.empty()) {
    return false;
  }
  return codes.contains(AsciiUpper(airport.code)) ||
         std::any_of(airport.otherCodes.begin(), airport.otherCodes.end(),
                     [&](const std::string& code) { return codes.contains(AsciiUpper(code)); });
}

}  // namespace

std::optional<std::pair<double, double>> ParsePosition(const std::string& text) {
  const auto comma = text.find(',');
  if (comma == std::string::npos) {
    return std::nullopt;
  }
  const auto lat = ParseNumber(std::string_view(text).substr(0, comma));
  const auto lon = ParseNumber(std::string_view(text).substr(comma + 1));
  if (!lat || !lon || *lat < -90 || *lat > 90 || *lon < -180 || *lon > 180) {
    return std::nullopt;
  }
  return std::make_pair(*lat, *lon);
}

namespace {

// Where --near measures from: a position, else the airport with that code, else with that other
// code. Throws ImportError when it is none of these.
std::pair<double, double> FindCentre(const std::vector<Airport>& airports,
                                     const std::string& near) {
  if (const auto position = ParsePosition(near)) {
    return *position;
  }
  const std::string wanted = AsciiUpper(near);
  for (std::size_t pass = 0; pass < 2; ++pass) {
    for (const auto& airport : airports) {
      const bool hit =
          pass == 0
              ? AsciiUpper(airport.code) == wanted
              : std::any_of(airport.otherCodes.begin(), airport.otherCodes.end(),
                            [&](const std::string& code) { return AsciiUpper(code) == wanted; });
      if (hit && airport.latitude && airport.longitude) {
        return {*airport.latitude, *airport.longitude};
      }
    }
  }
  throw ImportError("--near \"" + near +
                    "\": no airport with that code in the input, and not a position "
                    "\"latitude,longitude\" in decimal degrees");
}

}  // namespace

AirportFilter::AirportFilter(const std::vector<Airport>& airports, const Filters& filters)
    : m_filters(filters),
      m_countries(Countries(filters.countries)),
      m_excludedCountries(Countries(filters.excludedCountries)) {
  for (const auto& type : filters.types) {
    m_types.push_back(AsciiLower(type));
  }
  if (filters.near) {
    m_centre = FindCentre(airports, *filters.near);
  }
}

std::vector<AirportFilter::Country> AirportFilter::Countries(
    const std::vector<std::string>& entries) {
  std::vector<Country> wanted;
  for (const auto& entry : entries) {
    wanted.push_back({AsciiUpper(entry), CountryCodeFor(entry)});
  }
  return wanted;
}

bool AirportFilter::CountryMatches(const Airport& airport, const std::vector<Country>& wanted) {
  if (wanted.empty()) {
    return false;
  }
  const std::string code = AsciiUpper(airport.countryCode);
  const std::string name = AsciiUpper(airport.countryName);
  return std::any_of(wanted.begin(), wanted.end(), [&](const Country& entry) {
    return (!code.empty() && (entry.upper == code || entry.code == code)) ||
           (!name.empty() && entry.upper == name);
  });
}

bool AirportFilter::PassesAllButDistance(const Airport& airport) const {
  if (airport.type == "closed") {
    return false;
  }
  if (!m_types.empty() &&
      std::find(m_types.begin(), m_types.end(), AsciiLower(airport.type)) == m_types.end()) {
    return false;
  }
  if (m_filters.toweredOnly && !airport.hasTower) {
    return false;
  }
  if (m_filters.addOnOnly && !airport.addOn) {
    return false;
  }
  if (IsExcluded(airport, m_filters.excludedCodes)) {
    return false;
  }
  if (!m_countries.empty() && !CountryMatches(airport, m_countries)) {
    return false;
  }
  if (CountryMatches(airport, m_excludedCountries)) {
    return false;
  }
  if (!RunwayFilterPasses(airport, m_filters)) {
    return false;
  }
  if (m_filters.withParking && airport.parking.empty()) {
    return false;
  }
  // Without a position there is no distance to measure.
  return !m_centre || (airport.latitude && airport.longitude);
}

bool AirportFilter::PassesDistance(double nm) const {
  return !m_centre || (nm >= m_filters.minNm && (!m_filters.maxNm || nm <= *m_filters.maxNm));
}

std::optional<double> AirportFilter::DistanceNm(const Airport& airport) const {
  if (!m_centre || !airport.latitude || !airport.longitude) {
    return std::nullopt;
  }
  return DistanceMetres(m_centre->first, m_centre->second, *airport.latitude, *airport.longitude) /
         kMetresPerNauticalMile;
}

bool AirportFilter::Passes(const Airport& airport) const {
  if (!PassesAllButDistance(airport)) {
    return false;
  }
  const auto nm = DistanceNm(airport);
  return !m_centre || (nm && PassesDistance(*nm));
}

std::vector<Airport> ApplyFilters(std::vector<Airport> airports, const Filters& filters) {
  const AirportFilter filter(airports, filters);
  KeepAirports(airports,
               [&](const Airport& airport, std::size_t) { return filter.Passes(airport); });
  return airports;
}

}  // namespace quorvel::importer
