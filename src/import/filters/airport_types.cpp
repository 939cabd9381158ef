// SPDX-License-Identifier: GPL-2.0-or-later
// The table of airport types.
#include "import/filters/airport_types.h"

#include <array>

namespace quorvel::importer {

std::span<const AirportType> AirportTypes() {
  static constexpr std::array<AirportType, 7> kTypes = {{
      {"large_airport", "Large airports"},
      {"medium_airport", "Medium airports"},
      {"small_airport", "Small airports"},
      {"land_airport", "Without size (apt.dat, Little Navmap, data file)", false},
      {"seaplane_base", "Seaplane bases"},
      {"heliport", "Heliports"},
      {"balloonport", "Balloon ports"},
  }};
  return kTypes;
}

}  // namespace quorvel::importer
