// SPDX-License-Identifier: GPL-2.0-or-later
// The table of filters: how each is read from the command line, its help text and its control.
#include "import/filter_table.h"

#include <array>
#include <optional>

#include "airport_data/data_file_error.h"
#include "import/base/number_field.h"
#include "import/base/text_encoding.h"
#include "import/filters/airport_types.h"
#include "import/filters/presets.h"
#include "import/help_text.h"
#include "import/import_options.h"

namespace quorvel::importer {
namespace {

void AppendList(std::vector<std::string>& list, const std::string& value) {
  std::size_t start = 0;
  for (;;) {
    const auto end = value.find(',', start);
    const std::string item(TrimBlanks(value.substr(start, end - start)));
    if (!item.empty()) {
      list.push_back(item);
    }
    if (end == std::string::npos) {
      break;
    }
    start = end + 1;
  }
}

double NonNegative(OptionValue& value) {
  const std::string text = value.Value();
  const auto number = ParseNumber(text);
  if (!number || *number < 0) {
    throw UsageError(value.name() + " needs a number of 0 or more, not \"" + text + "\"");
  }
  return *number;
}

void TakeTypes(OptionValue& value, ImportOptions& options) {
  AppendList(options.filters.types, value.Value());
  options.given.types = true;
}

void TakeCountries(OptionValue& value, ImportOptions& options) {
  AppendList(options.filters.countries, value.Value());
}

void TakeExcludedCountries(OptionValue& value, ImportOptions& options) {
  AppendList(options.filters.excludedCountries, value.Value());
}

void TakeMinRunway(OptionValue& value, ImportOptions& options) {
  const double feet = NonNegative(value);
  options.filters.minRunwayFt = feet > 0 ? std::optional<double>(feet) : std::nullopt;
  options.given.minRunway = true;
}

void TakeHardOnly(OptionValue& value, ImportOptions& options) {
  value.Flag();
  options.filters.hardOnly = true;
  options.given.surface = true;
}

void TakeAnySurface(OptionValue& value, ImportOptions& options) {
  value.Flag();
  options.filters.hardOnly = false;
  options.given.surface = true;
}

void TakeWithParking(OptionValue& value, ImportOptions& options) {
  value.Flag();
  options.filters.withParking = true;
}

void TakeToweredOnly(OptionValue& value, ImportOptions& options) {
  value.Flag();
  options.filters.toweredOnly = true;
}

void TakeAddOnOnly(OptionValue& value, ImportOptions& options) {
  value.Flag();
  options.filters.addOnOnly = true;
}

void TakeExcludeList(OptionValue& value, ImportOptions& options) {
  options.excludeList = value.PathValue();
}

void TakePreset(OptionValue& value, ImportOptions& options) {
  const std::string name = value.Value();
  options.preset = FindPreset(name);
  if (options.preset == nullptr) {
    throw UsageError("--preset is one of " + PresetNames() + ", not \"" + name + "\"");
  }
}

void TakeNear(OptionValue& value, ImportOptions& options) {
  options.filters.near = value.Value();
}

void TakeMinNm(OptionValue& value, ImportOptions& options) {
  options.filters.minNm = NonNegative(value);
  options.nmGiven = true;
}

void TakeMaxNm(OptionValue& value, ImportOptions& options) {
  options.filters.maxNm = NonNegative(value);
  options.nmGiven = true;
}

std::optional<std::string> Joined(const std::vector<std::string>& items) {
  return items.empty() ? std::nullopt : std::optional<std::string>(JoinedWithCommas(items));
}

std::optional<std::string> Number(const std::optional<double>& value) {
  return value ? std::optional<std::string>(ShortestNumberText(*value)) : std::nullopt;
}

std::optional<std::string> FlagIf(bool given) {
  return given ? std::optional<std::string>(std::string()) : std::nullopt;
}

std::optional<std::string> GiveTypes(const ImportOptions& o) {
  return Joined(o.filters.types);
}
std::optional<std::string> GiveCountries(const ImportOptions& o) {
  return Joined(o.filters.countries);
}
std::optional<std::string> GiveExcludedCountries(const ImportOptions& o) {
  return Joined(o.filters.excludedCountries);
}
std::optional<std::string> GiveMinRunway(const ImportOptions& o) {
  return Number(o.filters.minRunwayFt);
}
std::optional<std::string> GiveHardOnly(const ImportOptions& o) {
  return FlagIf(o.filters.hardOnly);
}
// Any surface is what no --hard-only shows.
std::optional<std::string> GiveAnySurface(const ImportOptions&) {
  return std::nullopt;
}
std::optional<std::string> GiveWithParking(const ImportOptions& o) {
  return FlagIf(o.filters.withParking);
}
std::optional<std::string> GiveToweredOnly(const ImportOptions& o) {
  return FlagIf(o.filters.toweredOnly);
}
std::optional<std::string> GiveAddOnOnly(const ImportOptions& o) {
  return FlagIf(o.filters.addOnOnly);
}
std::optional<std::string> GiveExcludeList(const ImportOptions& o) {
  return o.excludeList ? std::optional<std::string>(PathText(*o.excludeList)) : std::nullopt;
}
std::optional<std::string> GivePreset(const ImportOptions& o) {
  return o.preset != nullptr ? std::optional<std::string>(o.preset->name) : std::nullopt;
}
std::optional<std::string> GiveNear(const ImportOptions& o) {
  return o.filters.near;
}
std::optional<std::string> GiveMinNm(const ImportOptions& o) {
  return o.filters.minNm > 0 ? Number(o.filters.minNm) : std::nullopt;
}
std::optional<std::string> GiveMaxNm(const ImportOptions& o) {
  return Number(o.filters.maxNm);
}

// The --types help: the types of OurAirports from the table of types.
std::string TypesHelp() {
  std::string text = "OurAirports types, comma-separated:";
  bool first = true;
  for (const AirportType& type : AirportTypes()) {
    if (type.openData) {
      text += (first ? " " : ", ") + std::string(type.type);
      first = false;
    }
  }
  text +=
      ". Airports read from apt.dat, Little Navmap, BGL scenery or a data file alone have the "
      "type "
      "land_airport (or seaplane_base, heliport). Default: all.";
  return WrapWords(text, kHelpWidth);
}

// What one preset sets, in the options that would set it, lines of at most `width` characters:
// the types first, broken after a comma, then the rest.
std::vector<std::string> PresetOptionLines(const Preset& preset, std::size_t width) {
  std::vector<std::string> lines;
  std::string line = "--types";
  bool firstType = true;
  for (const auto& type : preset.types) {
    if (type == "land_airport") {
      continue;  // taken by every preset: the help says so once
    }
    const std::string piece = type + (&type == &preset.types.back() ? "" : ",");
    const std::size_t added = piece.size() + (firstType ? 1 : 0);
    if (line.size() + added > width) {
      lines.push_back(line);
      line = piece;
    } else {
      line += (firstType ? " " : "") + piece;
    }
    firstType = false;
  }
  if (!line.empty() && line.back() == ',') {
    line.pop_back();
  }
  std::string rest =
      "--min-runway-ft " + std::to_string(static_cast<long long>(preset.minRunwayFt));
  if (preset.hardOnly) {
    rest += " --hard-only";
  }
  if (!lines.empty() && line.size() + 1 + rest.size() <= width) {
    lines.push_back(line + " " + rest);
  } else {
    lines.push_back(line);
    lines.push_back(rest);
  }
  return lines;
}

// The --preset help: each preset of the table with the options it stands for.
std::string PresetHelp() {
  constexpr std::size_t kNameColumn = 13;
  std::string text =
      "Filters for an aircraft class; options given beside it\nwin, wherever they stand:\n";
  for (const Preset& preset : Presets()) {
    bool first = true;
    for (const auto& line : PresetOptionLines(preset, kHelpWidth - kNameColumn)) {
      std::string lead = first ? "  " + preset.name : std::string();
      lead.resize(kNameColumn, ' ');
      text += lead + line + "\n";
      first = false;
    }
  }
  text +=
      "(every preset also takes land_airport: the airports\n"
      "of apt.dat, Little Navmap, BGL scenery and data\n"
      "files, which have no size).";
  return text;
}

const std::array<FilterRow, 14>& Rows() {
  static const std::array<FilterRow, 14> kRows = {{
      {.option = "--types",
       .argument = "LIST",
       .take = TakeTypes,
       .give = GiveTypes,
       .control = FilterControl::TypeList,
       .label = "&Types:",
       .objectName = "typeList",
       .accessibleName = "Airport types"},
      {.option = "--country",
       .argument = "LIST",
       .help = "Only these countries: ISO 3166 codes (two or three\n"
               "letters) or English names, comma-separated; the\n"
               "option may be repeated. Works with every source: a\n"
               "country name a source gives is read as its code.",
       .take = TakeCountries,
       .give = GiveCountries,
       .control = FilterControl::CountryList,
       .label = "&Countries:",
       .objectName = "countryEdit",
       .placeholder = "every country; e.g. United Kingdom, IE"},
      {.option = "--exclude-country",
       .argument = "LIST",
       .help = "Leave these countries out.",
       .take = TakeExcludedCountries,
       .give = GiveExcludedCountries,
       .control = FilterControl::CountryList,
       .label = "&Leave out countries:",
       .objectName = "excludedCountryEdit",
       .placeholder = "none"},
      {.option = "--min-runway-ft",
       .argument = "N",
       .help = "Only airports with a runway (not a helipad) of at least\n"
               "N feet; 0: no minimum.",
       .take = TakeMinRunway,
       .give = GiveMinRunway,
       .control = FilterControl::Number,
       .label = "Longest r&unway at least:",
       .objectName = "minRunwayBox",
       .unit = "ft",
       .maximum = 20000,
       .step = 500,
       .zeroText = "no minimum"},
      {.option = "--hard-only",
       .help = "Only airports with a hard-surface runway (asphalt,\n"
               "concrete, bitumen, paved ...); with --min-runway-ft that\n"
               "runway must be long enough.",
       .take = TakeHardOnly,
       .give = GiveHardOnly,
       .control = FilterControl::Surface,
       .label = "Runway &surface:",
       .objectName = "surfaceBox"},
      {.option = "--any-surface",
       .help = "Any runway surface will do (undoes a preset's\n"
               "--hard-only).",
       .take = TakeAnySurface,
       .give = GiveAnySurface,
       .control = FilterControl::Surface},
      {.option = "--with-parking",
       .help = "Only airports with at least one parking place.",
       .take = TakeWithParking,
       .give = GiveWithParking,
       .control = FilterControl::Flag,
       .label = "With &parking places",
       .objectName = "parkingBox"},
      {.option = "--towered-only",
       .help = "Only airports with a control tower (a tower frequency,\n"
               "or apt.dat's tower flag).",
       .take = TakeToweredOnly,
       .give = GiveToweredOnly,
       .control = FilterControl::Flag,
       .label = "With a control t&ower",
       .objectName = "toweredBox"},
      {.option = "--add-on-only",
       .help = "Only airports that add-on scenery defines or changes:\n"
               "those of --bgl-scenery paths and of a simulator's\n"
               "add-on BGL scenery, of X-Plane's custom scenery packs\n"
               "(not its Global Airports), FlightGear airports whose\n"
               "ground network comes from a --flightgear-scenery\n"
               "folder (not TerraSync's), and Little Navmap's add-on\n"
               "airports.\n"
               "OurAirports, apt.dat and data files know no add-on\n"
               "scenery: from them alone nothing is left, and the run\n"
               "ends with an error that says so.",
       .take = TakeAddOnOnly,
       .give = GiveAddOnOnly,
       .control = FilterControl::Flag,
       .label = "A&dd-on airports only",
       .objectName = "addOnBox"},
      {.option = "--exclude-list",
       .argument = "FILE",
       .help = "Leave out the airports listed in FILE, e.g. those\n"
               "already flown: one code a line, \"#\" starts a comment,\n"
               "blank lines are ignored.",
       .take = TakeExcludeList,
       .give = GiveExcludeList,
       .control = FilterControl::File,
       .label = "Leave out the airports in:",
       .objectName = "excludeList",
       .accessibleName = "Leave out the airports listed in",
       .placeholder = "none (e.g. the airports flown)"},
      {.option = "--preset",
       .argument = "NAME",
       .take = TakePreset,
       .give = GivePreset,
       .control = FilterControl::Preset,
       .label = "Aircraft pr&eset:",
       .objectName = "presetBox"},
      {.option = "--near",
       .argument = "WHERE",
       .help = "Measure distances from WHERE: an airport code of the\n"
               "input (e.g. EGLL) or \"LAT,LON\" in decimal degrees.",
       .take = TakeNear,
       .give = GiveNear,
       .control = FilterControl::Place,
       .label = "&Near:",
       .objectName = "nearEdit",
       .placeholder = "an airport code (EGLL) or latitude,longitude"},
      {.option = "--min-nm",
       .argument = "N",
       .help = "Only airports at least N nautical miles from --near.",
       .take = TakeMinNm,
       .give = GiveMinNm,
       .control = FilterControl::Distance,
       .label = "Distance:",
       .objectName = "minNmBox",
       .accessibleName = "At least this far",
       .unit = "NM",
       .maximum = 12500,
       .step = 50},
      {.option = "--max-nm",
       .argument = "N",
       .help = "Only airports at most N nautical miles from --near.",
       .take = TakeMaxNm,
       .give = GiveMaxNm,
       .control = FilterControl::Distance,
       .objectName = "maxNmBox",
       .accessibleName = "At most this far",
       .unit = "NM",
       .maximum = 12500,
       .step = 50,
       .zeroText = "no limit"},
  }};
  return kRows;
}

}  // namespace

std::span<const FilterRow> FilterRows() {
  return Rows();
}

const FilterRow* FindFilter(std::string_view option) {
  for (const FilterRow& row : Rows()) {
    if (row.option == option) {
      return &row;
    }
  }
  return nullptr;
}

std::string FiltersHelp() {
  std::string text = "Filters (an airport must pass all that are given):\n";
  for (const FilterRow& row : Rows()) {
    std::string generated;
    if (row.control == FilterControl::TypeList) {
      generated = TypesHelp();
    } else if (row.control == FilterControl::Preset) {
      generated = PresetHelp();
    }
    text += OptionHelp(row.option, row.argument, generated.empty() ? row.help : generated);
  }
  text += "  Closed airports and closed runways are always left out.\n";
  return text;
}

}  // namespace quorvel::importer
