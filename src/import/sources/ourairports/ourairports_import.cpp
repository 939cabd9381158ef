// SPDX-License-Identifier: GPL-2.0-or-later
// OurAirports CSV import: airports first, then the runways, frequencies and countries that refer
// to them by id.
#include "import/sources/ourairports/ourairports_import.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "import/airport/airport_facts.h"
#include "import/airport/frequencies.h"
#include "import/airport/surfaces.h"
#include "import/base/csv_reader.h"
#include "import/base/geo.h"
#include "import/base/input_file.h"
#include "import/base/number_field.h"
#include "import/base/text_encoding.h"

namespace quorvel::importer {
namespace {

constexpr std::uintmax_t kProgressThreshold = 1U << 20;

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

// Reads the four files in turn, one function each; the airports file first, since the others
// refer to its airports by id (and ident).
class OurAirportsReader {
 public:
  OurAirportsReader(const OurAirportsFiles& files, Diagnostics& diagnostics, std::ostream* progress)
      : m_files(files),
        m_sourceFile(PathText(files.airports)),
        m_diagnostics(diagnostics),
        m_progress(progress) {}

  void ReadAirports();
  void ReadRunways();
  void ReadFrequencies();
  void ReadCountries();
  std::vector<Airport> Take() { return std::move(m_airports); }

 private:
  struct AirportColumns {
    std::size_t id, ident, type, name, lat, lon, elevation, country, gps;
    std::optional<std::size_t> icao;
  };
  struct RunwayColumns {
    std::size_t ref, ident, length, width, surface, closed, le, he, leLat, leLon, heLat, heLon,
        leElevation, heElevation;
  };
  struct FrequencyColumns {
    std::size_t ref, ident, type, description, mhz;
  };

  void AirportRow(const CsvRow& row, const AirportColumns& a);
  void RunwayRow(const CsvRow& row, const RunwayColumns& r);
  void FrequencyRow(const CsvRow& row, const FrequencyColumns& q);
  // Runways and frequencies name their airport by id, and by ident as well.
  Airport* FindAirport(const std::string& ref, const std::string& ident) {
    if (const auto it = m_byId.find(ref); it != m_byId.end()) {
      return &m_airports[it->second];
    }
    if (const auto it = m_byIdent.find(ident); it != m_byIdent.end()) {
      return &m_airports[it->second];
    }
    return nullptr;
  }

  const OurAirportsFiles& m_files;
  SourceFileName m_sourceFile;  // what each airport's sourceFile says: the airports file
  Diagnostics& m_diagnostics;
  std::ostream* m_progress;
  std::vector<Airport> m_airports;
  std::unordered_map<std::string, std::size_t> m_byId;
  std::unordered_map<std::string, std::size_t> m_byIdent;
  std::map<Airport*, RunwayEndHeights> m_endHeights;
};

void OurAirportsReader::ReadAirports() {
  AirportColumns a{};
  ForEachRow(
      m_files.airports, m_diagnostics, m_progress, [&](const CsvRow& row) { AirportRow(row, a); },
      [&](const CsvReader& r) {
        a = {r.RequireColumn("id"),           r.RequireColumn("ident"),
             r.RequireColumn("type"),         r.RequireColumn("name"),
             r.RequireColumn("latitude_deg"), r.RequireColumn("longitude_deg"),
             r.RequireColumn("elevation_ft"), r.RequireColumn("iso_country"),
             r.RequireColumn("gps_code"),     r.Column("icao_code")};
      });
}

void OurAirportsReader::AirportRow(const CsvRow& row, const AirportColumns& a) {
  const auto& f = row.fields;
  const std::string ident = FieldText(f[a.ident]);
  if (ident.empty()) {
    m_diagnostics.SkipRow(m_files.airports, row.line, "the airport has no ident");
    return;
  }
  const auto lat = ReadNumberField(f[a.lat], "latitude_deg", kLatitudeDegrees);
  const auto lon = ReadNumberField(f[a.lon], "longitude_deg", kLongitudeDegrees);
  const auto elevation = ReadOptionalNumberField(f[a.elevation], "elevation_ft", kElevationFeet);
  for (const auto* number : {&lat, &lon, &elevation}) {
    if (!number->problem.empty()) {
      m_diagnostics.SkipRow(m_files.airports, row.line, number->problem);
      return;
    }
  }
  Airport airport;
  airport.ident = ident;
  const std::string icao = a.icao ? FieldText(f[*a.icao]) : std::string();
  const std::string gps = FieldText(f[a.gps]);
  SetCodes(airport, !icao.empty() ? icao : !gps.empty() ? gps : ident, {icao, gps, ident});
  airport.type = FieldText(f[a.type]);
  airport.name = FieldText(f[a.name]);
  airport.latitude = lat.value;
  airport.longitude = lon.value;
  airport.elevationFt = elevation.value;
  airport.countryCode = FieldText(f[a.country]);
  airport.sourceFile = m_sourceFile;
  airport.sourceLine = row.line;
  m_byId.emplace(f[a.id], m_airports.size());
  m_byIdent.emplace(ident, m_airports.size());
  m_airports.push_back(std::move(airport));
}

void OurAirportsReader::ReadRunways() {
  RunwayColumns r{};
  ForEachRow(
      m_files.runways, m_diagnostics, m_progress, [&](const CsvRow& row) { RunwayRow(row, r); },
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
  for (auto& [airport, heights] : m_endHeights) {
    if (!airport->elevationFt && heights.count > 0) {
      airport->elevationFt = heights.sum / heights.count;
    }
  }
}

void OurAirportsReader::RunwayRow(const CsvRow& row, const RunwayColumns& r) {
  const auto& f = row.fields;
  Airport* airport = FindAirport(f[r.ref], f[r.ident]);
  if (airport == nullptr) {
    return;  // the runway file covers airports that were not selected
  }
  const std::string closed(TrimBlanks(f[r.closed]));
  if (closed == "1" || AsciiLower(closed) == "true") {
    ++airport->closedRunways;
    return;
  }
  const auto length = ReadOptionalNumberField(f[r.length], "length_ft", kRunwayFeet);
  const auto width = ReadOptionalNumberField(f[r.width], "width_ft", kRunwayFeet);
  const auto leLat = ReadOptionalNumberField(f[r.leLat], "le_latitude_deg", kLatitudeDegrees);
  const auto leLon = ReadOptionalNumberField(f[r.leLon], "le_longitude_deg", kLongitudeDegrees);
  const auto heLat = ReadOptionalNumberField(f[r.heLat], "he_latitude_deg", kLatitudeDegrees);
  const auto heLon = ReadOptionalNumberField(f[r.heLon], "he_longitude_deg", kLongitudeDegrees);
  const auto leHeight =
      ReadOptionalNumberField(f[r.leElevation], "le_elevation_ft", kElevationFeet);
  const auto heHeight =
      ReadOptionalNumberField(f[r.heElevation], "he_elevation_ft", kElevationFeet);
  for (const auto* number :
       {&length, &width, &leLat, &leLon, &heLat, &heLon, &leHeight, &heHeight}) {
    if (!number->problem.empty()) {
      m_diagnostics.SkipRow(m_files.runways, row.line, number->problem);
      return;
    }
  }
  Runway runway;
  // A length the file gives wins; one computed from the ends only fills a gap.
  runway.lengthFt = length.value;
  runway.widthFt = width.value;
  if (!runway.lengthFt && leLat.value && leLon.value && heLat.value && heLon.value) {
    runway.lengthFt =
        DistanceMetres(*leLat.value, *leLon.value, *heLat.value, *heLon.value) / kMetresPerFoot;
  }
  const std::string le = FieldText(f[r.le]);
  const std::string he = FieldText(f[r.he]);
  runway.ident = RunwayIdent(le, he);
  const Surface surface = NameOurAirportsSurface(FieldText(f[r.surface]));
  runway.hardSurface = surface.hard;
  if (LooksLikeHelipad(le, he)) {
    runway.kind = RunwayKind::Helipad;
    runway.surface = HelipadSurface(surface.name);
  } else {
    runway.kind = surface.name == "Water" ? RunwayKind::Water : RunwayKind::Runway;
    runway.surface = surface.name;
  }
  for (const auto* height : {&leHeight, &heHeight}) {
    if (height->value) {
      auto& heights = m_endHeights[airport];
      heights.sum += *height->value;
      ++heights.count;
    }
  }
  airport->runways.push_back(std::move(runway));
}

void OurAirportsReader::ReadFrequencies() {
  FrequencyColumns q{};
  ForEachRow(
      m_files.frequencies, m_diagnostics, m_progress,
      [&](const CsvRow& row) { FrequencyRow(row, q); },
      [&](const CsvReader& c) {
        q = {c.RequireColumn("airport_ref"), c.RequireColumn("airport_ident"),
             c.RequireColumn("type"), c.RequireColumn("description"),
             c.RequireColumn("frequency_mhz")};
      });
}

void OurAirportsReader::FrequencyRow(const CsvRow& row, const FrequencyColumns& q) {
  const auto& f = row.fields;
  Airport* airport = FindAirport(f[q.ref], f[q.ident]);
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
    m_diagnostics.SkipRow(m_files.frequencies, row.line,
                          "approach frequency \"" + f[q.mhz] + "\" is not a number of MHz");
    return;
  }
  AddApproachFrequency(*airport, *frequency);
}

void OurAirportsReader::ReadCountries() {
  std::unordered_map<std::string, std::string> countryNames;
  std::size_t code = 0, name = 0;
  ForEachRow(
      m_files.countries, m_diagnostics, m_progress,
      [&](const CsvRow& row) {
        countryNames.emplace(FieldText(row.fields[code]), FieldText(row.fields[name]));
      },
      [&](const CsvReader& c) {
        code = c.RequireColumn("code");
        name = c.RequireColumn("name");
      });
  for (auto& airport : m_airports) {
    const auto it = countryNames.find(airport.countryCode);
    airport.countryName = it != countryNames.end() ? it->second : airport.countryCode;
  }
}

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
  OurAirportsReader reader(files, diagnostics, progress);
  reader.ReadAirports();
  reader.ReadRunways();
  reader.ReadFrequencies();
  reader.ReadCountries();
  return reader.Take();
}

}  // namespace quorvel::importer
