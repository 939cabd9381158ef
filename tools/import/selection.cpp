// SPDX-License-Identifier: GPL-2.0-or-later
// Airport filters.
#include "import/selection.h"

#include <algorithm>
#include <unordered_map>

#include "import/countries.h"
#include "import/diagnostics.h"
#include "import/geo.h"
#include "import/number_field.h"
#include "import/text_encoding.h"

namespace quorvel::import {
namespace {

// A country the user named: as given, and as its ISO code where the name or code is one.
struct WantedCountry {
  std::string upper;
  std::string code;
};

std::vector<WantedCountry> WantedCountries(const std::vector<std::string>& entries) {
  std::vector<WantedCountry> wanted;
  for (const auto& entry : entries) {
    wanted.push_back({AsciiUpper(entry), CountryCodeFor(entry)});
  }
  return wanted;
}

bool CountryMatches(const Airport& airport, const std::vector<WantedCountry>& wanted) {
  const std::string code = AsciiUpper(airport.countryCode);
  const std::string name = AsciiUpper(airport.countryName);
  return std::any_of(wanted.begin(), wanted.end(), [&](const WantedCountry& entry) {
    return (!code.empty() && (entry.upper == code || entry.code == code)) ||
           (!name.empty() && entry.upper == name);
  });
}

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

std::vector<Airport> ApplyFilters(std::vector<Airport> airports, const Filters& filters) {
  const bool measured = filters.near.has_value();
  const auto centre = measured ? FindCentre(airports, *filters.near) : std::pair<double, double>();
  const auto countries = WantedCountries(filters.countries);
  const auto excludedCountries = WantedCountries(filters.excludedCountries);
  KeepAirports(airports, [&](const Airport& airport, std::size_t) {
    if (airport.type == "closed" ||
        (!filters.types.empty() &&
         std::none_of(filters.types.begin(), filters.types.end(), [&](const std::string& type) {
           return AsciiLower(type) == AsciiLower(airport.type);
         }))) {
      return false;
    }
    if (filters.toweredOnly && !airport.hasTower) {
      return false;
    }
    if (IsExcluded(airport, filters.excludedCodes)) {
      return false;
    }
    if (!filters.countries.empty() && !CountryMatches(airport, countries)) {
      return false;
    }
    if (CountryMatches(airport, excludedCountries)) {
      return false;
    }
    if (!RunwayFilterPasses(airport, filters)) {
      return false;
    }
    if (filters.withParking && airport.parking.empty()) {
      return false;
    }
    if (measured) {
      if (!airport.latitude || !airport.longitude) {
        return false;
      }
      const double nm =
          DistanceMetres(centre.first, centre.second, *airport.latitude, *airport.longitude) /
          kMetresPerNauticalMile;
      if (nm < filters.minNm || (filters.maxNm && nm > *filters.maxNm)) {
        return false;
      }
    }
    return true;
  });
  return airports;
}

}  // namespace quorvel::import
