// SPDX-License-Identifier: GPL-2.0-or-later
// Asks the land borders for the country of every airport with a position: to fill the missing
// ones and to count where the sources' countries and the borders disagree.
#include "import/airport/country_by_position.h"

#include <string_view>

#include "import/airport/countries.h"
#include "import/borders/country_borders.h"

namespace quorvel::importer {

void FillCountriesFromPositions(std::vector<Airport>& airports) {
  for (Airport& airport : airports) {
    // An airport with a code keeps it: the borders are asked only for those without one.
    if (!airport.countryCode.empty() ||
        (airport.countryName.empty() && airport.countryFieldGiven)) {
      continue;
    }
    const std::string_view code = CountryAtPosition(airport);
    if (code.empty()) {
      continue;
    }
    if (airport.countryName.empty()) {
      std::string name = CountryNameFor(code);
      if (name.empty()) {
        continue;
      }
      airport.countryName = std::move(name);
      airport.countryOrigin = CountryOrigin::Position;
    }
    airport.countryCode = std::string(code);
  }
}

std::string_view CountryAtPosition(const Airport& airport) {
  if (!airport.latitude || !airport.longitude) {
    return {};
  }
  return CountryAtPosition(*airport.latitude, *airport.longitude);
}

bool CountryDiffersFromPosition(const Airport& airport) {
  if (airport.countryCode.empty()) {
    return false;
  }
  const std::string_view code = CountryAtPosition(airport);
  return !code.empty() && code != airport.countryCode;
}

}  // namespace quorvel::importer
