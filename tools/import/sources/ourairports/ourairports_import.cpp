// SPDX-License-Identifier: GPL-2.0-or-later
// OurAirports CSV import: airports first, then the runways, frequencies and countries that refer
// to them by id.
#include "import/sources/ourairports/ourairports_import.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "import/csv_reader.h"
#include "import/frequencies.h"
#include "import/geo.h"
#include "import/input_file.h"
#include "import/number_field.h"
#include "import/surfaces.h"
#include "import/text_encoding.h"

namespace quorvel::import {
namespace {

constexpr std::uintmax_t kProgressThreshold = 1U << 20;

std::string Text(std::string_view raw) {
  return CleanField(ToWindows1252(raw));
}

// Reads every row of one file, checks its field count and hands the good ones on.
template <typename OnRow>
void ForEachRow(const std::filesystem::path& path, Diagnostics& diagnostics, std::ostream* progress,
                OnRow&& onRow, const std::function<void(const CsvReader&)>& onHeader) {
  InputFile input(path);
  CsvReader reader(input);
  onHeader(reader);
  ProgressLine line(input.sizeOnDisk() >= kProgressThreshold ? progress : nullptr,
                    "Reading " + PathText(path.filename()));
  CsvRow row;
  std::int64_t count = 0;
  while (reader.Next(row)) {
    if ((++count & 0x3FF) == 0) {
      line.Update(input.fraction());
    }
    if (row.fields.size() != reader.columns().size()) {
      diagnostics.SkipRow(path, row.line,
                          std::to_string(row.fields.size()) + " fields where the header names " +
                              std::to_string(reader.columns().size()));
      continue;
    }
    onRow(row);
  }
  line.Finish();
}

bool LooksLikeHelipad(std::string_view le, std::string_view he) {
  if (!he.empty() || le.empty() || (le[0] != 'H' && le[0] != 'h')) {
    return false;
  }
  for (std::size_t i = 1; i < le.size(); ++i) {
    if (le[i] < '0' || le[i] > '9') {
      return false;
    }
  }
  return true;
}

struct RunwayEndHeights {
  double sum = 0;
  int count = 0;
};

}  // namespace

OurAirportsFiles OurAirportsFiles::InFolder(const std::filesystem::path& folder) {
  return {folder / "airports.csv", folder / "runways.csv", folder / "airport-frequencies.csv",
          folder / "countries.csv"};
}

std::vector<Airport> ReadOurAirports(const OurAirportsFiles& files, Diagnostics& diagnostics,
                                     std::ostream* progress) {
  // Fail on a missing file before the long reads start.
  for (const auto* path : {&files.airports, &files.runways, &files.frequencies, &files.countries}) {
    InputFile check(*path);
  }

  std::vector<Airport> airports;
  std::unordered_map<std::string, std::size_t> byId;
  std::unordered_map<std::string, std::size_t> byIdent;

  struct AirportColumns {
    std::size_t id, ident, type, name, lat, lon, elevation, country, gps;
    std::optional<std::size_t> icao;
  } a{};
  ForEachRow(
      files.airports, diagnostics, progress,
      [&](const CsvRow& row) {
        const auto& f = row.fields;
        const std::string ident = Text(f[a.ident]);
        if (ident.empty()) {
          diagnostics.SkipRow(files.airports, row.line, "the airport has no ident");
          return;
        }
        const auto lat = ReadNumberField(f[a.lat], "latitude_deg", kLatitudeDegrees);
        const auto lon = ReadNumberField(f[a.lon], "longitude_deg", kLongitudeDegrees);
        const auto elevation =
            ReadOptionalNumberField(f[a.elevation], "elevation_ft", kElevationFeet);
        for (const auto* number : {&lat, &lon, &elevation}) {
          if (!number->problem.empty()) {
            diagnostics.SkipRow(files.airports, row.line, number->problem);
            return;
          }
        }
        Airport airport;
        airport.ident = ident;
        const std::string icao = a.icao ? Text(f[*a.icao]) : std::string();
        const std::string gps = Text(f[a.gps]);
        airport.code = !icao.empty() ? icao : !gps.empty() ? gps : ident;
        for (const auto* other : {&icao, &gps, &ident}) {
          if (!other->empty() && *other != airport.code) {
            airport.otherCodes.push_back(*other);
          }
        }
        airport.type = Text(f[a.type]);
        airport.name = Text(f[a.name]);
        airport.latitude = lat.value;
        airport.longitude = lon.value;
        airport.elevationFt = elevation.value;
        airport.countryCode = Text(f[a.country]);
        airport.sourceFile = PathText(files.airports);
        airport.sourceLine = row.line;
        byId.emplace(f[a.id], airports.size());
        byIdent.emplace(ident, airports.size());
        airports.push_back(std::move(airport));
      },
      [&](const CsvReader& r) {
        a = {r.RequireColumn("id"),           r.RequireColumn("ident"),
             r.RequireColumn("type"),         r.RequireColumn("name"),
             r.RequireColumn("latitude_deg"), r.RequireColumn("longitude_deg"),
             r.RequireColumn("elevation_ft"), r.RequireColumn("iso_country"),
             r.RequireColumn("gps_code"),     r.Column("icao_code")};
      });

  // Runways and frequencies name their airport by id, and by ident as well.
  auto findAirport = [&](const std::string& ref, const std::string& ident) -> Airport* {
    if (const auto it = byId.find(ref); it != byId.end()) {
      return &airports[it->second];
    }
    if (const auto it = byIdent.find(ident); it != byIdent.end()) {
      return &airports[it->second];
    }
    return nullptr;
  };

  std::map<Airport*, RunwayEndHeights> endHeights;
  struct RunwayColumns {
    std::size_t ref, ident, length, width, surface, closed, le, he, leLat, leLon, heLat, heLon,
        leElevation, heElevation;
  } r{};
  ForEachRow(
      files.runways, diagnostics, progress,
      [&](const CsvRow& row) {
        const auto& f = row.fields;
        Airport* airport = findAirport(f[r.ref], f[r.ident]);
        if (airport == nullptr) {
          return;  // the runway file covers airports that were not selected
        }
        const std::string closed(TrimBlanks(f[r.closed]));
        if (closed == "1" || AsciiLower(closed) == "true") {
          ++airport->closedRunways;
          return;
        }
        Runway runway;
        const auto length = ReadOptionalNumberField(f[r.length], "length_ft", kRunwayFeet);
        const auto width = ReadOptionalNumberField(f[r.width], "width_ft", kRunwayFeet);
        const auto leLat = ReadOptionalNumberField(f[r.leLat], "le_latitude_deg", kLatitudeDegrees);
        const auto leLon =
            ReadOptionalNumberField(f[r.leLon], "le_longitude_deg", kLongitudeDegrees);
        const auto heLat = ReadOptionalNumberField(f[r.heLat], "he_latitude_deg", kLatitudeDegrees);
        const auto heLon =
            ReadOptionalNumberField(f[r.heLon], "he_longitude_deg", kLongitudeDegrees);
        const auto leHeight =
            ReadOptionalNumberField(f[r.leElevation], "le_elevation_ft", kElevationFeet);
        const auto heHeight =
            ReadOptionalNumberField(f[r.heElevation], "he_elevation_ft", kElevationFeet);
        for (const auto* number :
             {&length, &width, &leLat, &leLon, &heLat, &heLon, &leHeight, &heHeight}) {
          if (!number->problem.empty()) {
            diagnostics.SkipRow(files.runways, row.line, number->problem);
            return;
          }
        }
        runway.lengthFt = length.value;
        runway.widthFt = width.value;
        if (!runway.lengthFt && leLat.value && leLon.value && heLat.value && heLon.value) {
          runway.lengthFt =
              GreatCircleMetres(*leLat.value, *leLon.value, *heLat.value, *heLon.value) /
              kMetresPerFoot;
        }
        const std::string le = Text(f[r.le]);
        const std::string he = Text(f[r.he]);
        runway.ident = he.empty() ? le : le + "/" + he;
        const Surface surface = NameOurAirportsSurface(Text(f[r.surface]));
        runway.hardSurface = surface.hard;
        if (LooksLikeHelipad(le, he)) {
          runway.kind = RunwayKind::Helipad;
          runway.surface = "Helipad: " + surface.name;
        } else {
          runway.kind = surface.name == "Water" ? RunwayKind::Water : RunwayKind::Runway;
          runway.surface = surface.name;
        }
        for (const auto* height : {&leHeight, &heHeight}) {
          if (height->value) {
            auto& heights = endHeights[airport];
            heights.sum += *height->value;
            ++heights.count;
          }
        }
        airport->runways.push_back(std::move(runway));
      },
      [&](const CsvReader& c) {
        r = {c.RequireColumn("airport_ref"),     c.RequireColumn("airport_ident"),
             c.RequireColumn("length_ft"),       c.RequireColumn("width_ft"),
             c.RequireColumn("surface"),         c.RequireColumn("closed"),
             c.RequireColumn("le_ident"),        c.RequireColumn("he_ident"),
             c.RequireColumn("le_latitude_deg"), c.RequireColumn("le_longitude_deg"),
             c.RequireColumn("he_latitude_deg"), c.RequireColumn("he_longitude_deg"),
             c.RequireColumn("le_elevation_ft"), c.RequireColumn("he_elevation_ft")};
      });
  // Where the airport row has no elevation, its runway ends are the next best measurement.
  for (auto& [airport, heights] : endHeights) {
    if (!airport->elevationFt && heights.count > 0) {
      airport->elevationFt = heights.sum / heights.count;
    }
  }

  struct FrequencyColumns {
    std::size_t ref, ident, type, description, mhz;
  } q{};
  ForEachRow(
      files.frequencies, diagnostics, progress,
      [&](const CsvRow& row) {
        const auto& f = row.fields;
        Airport* airport = findAirport(f[q.ref], f[q.ident]);
        if (airport == nullptr) {
          return;
        }
        const FrequencyUse use = ClassifyFrequency(f[q.type], f[q.description]);
        airport->hasTower = airport->hasTower || use.tower;
        if (!use.approach) {
          return;
        }
        // Counted by value, so that a frequency listed under two types counts once.
        const auto frequency = FrequencyFromMhz(f[q.mhz]);
        if (!frequency) {
          diagnostics.SkipRow(files.frequencies, row.line,
                              "approach frequency \"" + f[q.mhz] + "\" is not a number of MHz");
          return;
        }
        AddApproachFrequency(*airport, *frequency);
      },
      [&](const CsvReader& c) {
        q = {c.RequireColumn("airport_ref"), c.RequireColumn("airport_ident"),
             c.RequireColumn("type"), c.RequireColumn("description"),
             c.RequireColumn("frequency_mhz")};
      });

  std::unordered_map<std::string, std::string> countryNames;
  struct CountryColumns {
    std::size_t code, name;
  } k{};
  ForEachRow(
      files.countries, diagnostics, progress,
      [&](const CsvRow& row) {
        countryNames.emplace(Text(row.fields[k.code]), Text(row.fields[k.name]));
      },
      [&](const CsvReader& c) {
        k = {c.RequireColumn("code"), c.RequireColumn("name")};
      });
  for (auto& airport : airports) {
    const auto it = countryNames.find(airport.countryCode);
    airport.countryName = it != countryNames.end() ? it->second : airport.countryCode;
  }
  return airports;
}

}  // namespace quorvel::import
