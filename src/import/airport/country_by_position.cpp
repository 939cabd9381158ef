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
    airport.countryDiffersFromPosition = false;
    if (!airport.latitude || !airport.longitude) {
      continue;
    }
    const std::string_view code = CountryAtPosition(*airport.latitude, *airport.longitude);
    if (code.empty()) {
      continue;
    }
    if (airport.countryName.empty() && airport.countryCode.empty()) {
      if (airport.countryFieldGiven) {
        continue;
      }
      std::string name = CountryNameFor(code);
      if (name.empty()) {
        continue;
      }
      airport.countryCode = std::string(code);
      airport.countryName = std::move(name);
      airport.countryOrigin = CountryOrigin::Position;
    } else if (airport.countryCode.empty()) {
      airport.countryCode = std::string(code);
    } else {
      airport.countryDiffersFromPosition = airport.countryCode != code;
    }
  }
}

}  // namespace quorvel::importer
