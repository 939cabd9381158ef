// SPDX-License-Identifier: GPL-2.0-or-later
// Named bundles of filters for the kind of aircraft flown: ga, turboprop, jet, heavy.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "import/filters/filters.h"

namespace quorvel::importer {

struct Preset {
  std::string name;                // as given to --preset
  std::string aircraft;            // what it is meant for, for the help text
  std::vector<std::string> types;  // airport types; "land_airport" stands for apt.dat's, the
                                   // simulators' and data files' airports, which have no size
  double minRunwayFt = 0;
  bool hardOnly = false;
};

// ga, turboprop, jet and heavy, in that order.
const std::vector<Preset>& Presets();

// nullptr for a name that is no preset; upper and lower case are the same.
const Preset* FindPreset(std::string_view name);

// Which filters the command line sets itself. A preset fills in only the others, wherever it
// stands on the command line.
struct GivenFilters {
  bool types = false;
  bool minRunway = false;
  bool surface = false;  // --hard-only or --any-surface

  bool operator==(const GivenFilters&) const = default;
};

void ApplyPreset(const Preset& preset, const GivenFilters& given, Filters& filters);

// "ga, turboprop, jet, heavy", for messages.
std::string PresetNames();

}  // namespace quorvel::importer
