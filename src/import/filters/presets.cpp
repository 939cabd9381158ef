// SPDX-License-Identifier: GPL-2.0-or-later
// The preset table and how a preset meets the options given beside it.
#include "import/filters/presets.h"

#include "import/base/text_encoding.h"

namespace quorvel::importer {

const std::vector<Preset>& Presets() {
  // Runway lengths with a margin over what typical aircraft of the class need to land and take
  // off at sea level: a trainer about 1,500 ft, a twin turboprop about 3,000 ft, a regional or
  // business jet about 5,000 ft, a wide-body 8,000 ft and more. Jets need a paved runway.
  static const std::vector<Preset> presets = {
      {"ga",
       "light piston aircraft",
       {"small_airport", "medium_airport", "land_airport"},
       1500,
       false},
      {"turboprop",
       "turboprops",
       {"small_airport", "medium_airport", "large_airport", "land_airport"},
       3000,
       false},
      {"jet",
       "regional and narrow-body jets",
       {"medium_airport", "large_airport", "land_airport"},
       5000,
       true},
      {"heavy", "wide-body jets", {"large_airport", "land_airport"}, 8000, true},
  };
  return presets;
}

const Preset* FindPreset(std::string_view name) {
  const std::string wanted = AsciiLower(TrimBlanks(name));
  for (const auto& preset : Presets()) {
    if (preset.name == wanted) {
      return &preset;
    }
  }
  return nullptr;
}

void ApplyPreset(const Preset& preset, const GivenFilters& given, Filters& filters) {
  if (!given.types) {
    filters.types = preset.types;
  }
  if (!given.minRunway) {
    filters.minRunwayFt = preset.minRunwayFt;
  }
  if (!given.surface) {
    filters.hardOnly = preset.hardOnly;
  }
}

std::string PresetNames() {
  std::string names;
  for (const auto& preset : Presets()) {
    names += (names.empty() ? "" : ", ") + preset.name;
  }
  return names;
}

}  // namespace quorvel::importer
