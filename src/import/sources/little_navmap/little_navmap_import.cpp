// SPDX-License-Identifier: GPL-2.0-or-later
// Reads a Little Navmap scenery database: its columns checked, its tables read in one transaction,
// then each airport's kind and frequencies worked out from all its rows.
#include "import/sources/little_navmap/little_navmap_import.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "import/airport/airport_facts.h"
#include "import/airport/countries.h"
#include "import/airport/frequencies.h"
#include "import/airport/parking.h"
#include "import/base/diagnostics.h"
#include "import/base/geo.h"
#include "import/base/input_file.h"
#include "import/base/number_field.h"
#include "import/base/text_encoding.h"
#include "import/sources/little_navmap/little_navmap_codes.h"
#include "import/sources/little_navmap/sqlite_database.h"

namespace quorvel::importer {
namespace {

constexpr std::uintmax_t kProgressThreshold = 1U << 20;
// Little Navmap gives an X-Plane start location that does not say which aircraft fit a radius of
// its own: 50 ft without a size row, 10 ft with a size row without an ICAO letter. The sizes
// X-Plane does give (letters A-F) become 25, 40, 60, 80, 100 and 130 ft. So 50 and 10 ft from
// X-Plane are no measurement, and the data file shows no radius for them.
bool IsXPlanePlaceholderRadius(const std::optional<double>& feet) {
  return feet == 50.0 || feet == 10.0;
}

struct Column {
  const char* name;
  bool required;
};

// The columns each SELECT reads, in the order it reads them. A required column must be in the
// table; an optional one that is missing (older databases) reads as NULL.
constexpr std::array kAirportColumns = {
    Column{"airport_id", true},  Column{"ident", true},
    Column{"icao", false},       Column{"faa", false},
    Column{"local", false},      Column{"name", true},
    Column{"country", true},     Column{"type", false},
    Column{"is_closed", true},   Column{"tower_frequency", true},
    Column{"num_helipad", true}, Column{"altitude", true},
    Column{"lonx", true},        Column{"laty", true},
    Column{"is_addon", false}};
constexpr std::array kRunwayColumns = {Column{"airport_id", true}, Column{"surface", true},
                                       Column{"length", true}, Column{"width", true}};
// Read twice by the runway query: for the primary end, then for the secondary end.
constexpr std::array kRunwayEndColumns = {Column{"name", true},
                                          Column{"has_closed_markings", true}};
constexpr std::array kParkingColumns = {Column{"airport_id", true}, Column{"type", true},
                                        Column{"name", true},       Column{"number", true},
                                        Column{"suffix", false},    Column{"radius", true}};
constexpr std::array kHelipadColumns = {Column{"airport_id", true}, Column{"surface", true},
                                        Column{"length", true}, Column{"width", true},
                                        Column{"is_closed", true}};
constexpr std::array kComColumns = {Column{"airport_id", true}, Column{"type", true},
                                    Column{"frequency", true}};
constexpr std::array kMetadataColumns = {Column{"data_source", false},
                                         Column{"last_load_timestamp", false},
                                         Column{"airac_cycle", false}};
// Not read, only checked: the keys the runway query joins its two ends by.
constexpr std::array kRunwayEndIdColumns = {Column{"primary_end_id", true},
                                            Column{"secondary_end_id", true}};
constexpr std::array kRunwayEndKeyColumns = {Column{"runway_end_id", true}};

// The position of the column `name` in a row whose columns from position `first` on are
// `columns`. Worked out while compiling, so that a column added to a list moves the positions
// after it along, and a name that is not in the list does not compile.
template <std::size_t N>
consteval int ColumnAt(const std::array<Column, N>& columns, std::string_view name,
                       std::size_t first = 0) {
  for (std::size_t i = 0; i < N; ++i) {
    if (std::string_view(columns[i].name) == name) {
      return static_cast<int>(first + i);
    }
  }
  throw std::logic_error("the column list has no such column");
}

namespace airport_row {
constexpr int kId = ColumnAt(kAirportColumns, "airport_id");
constexpr int kIdent = ColumnAt(kAirportColumns, "ident");
constexpr int kIcao = ColumnAt(kAirportColumns, "icao");
constexpr int kFaa = ColumnAt(kAirportColumns, "faa");
constexpr int kLocal = ColumnAt(kAirportColumns, "local");
constexpr int kName = ColumnAt(kAirportColumns, "name");
constexpr int kCountry = ColumnAt(kAirportColumns, "country");
constexpr int kType = ColumnAt(kAirportColumns, "type");
constexpr int kClosed = ColumnAt(kAirportColumns, "is_closed");
constexpr int kTower = ColumnAt(kAirportColumns, "tower_frequency");
constexpr int kHelipads = ColumnAt(kAirportColumns, "num_helipad");
constexpr int kAltitude = ColumnAt(kAirportColumns, "altitude");
constexpr int kLon = ColumnAt(kAirportColumns, "lonx");
constexpr int kLat = ColumnAt(kAirportColumns, "laty");
constexpr int kAddOn = ColumnAt(kAirportColumns, "is_addon");
}  // namespace airport_row

// A runway row: the runway's own columns, then its primary end's, then its secondary end's.
namespace runway_row {
constexpr std::size_t kPrimaryEnd = kRunwayColumns.size();
constexpr std::size_t kSecondaryEnd = kPrimaryEnd + kRunwayEndColumns.size();
constexpr int kAirport = ColumnAt(kRunwayColumns, "airport_id");
constexpr int kSurface = ColumnAt(kRunwayColumns, "surface");
constexpr int kLength = ColumnAt(kRunwayColumns, "length");
constexpr int kWidth = ColumnAt(kRunwayColumns, "width");
constexpr int kPrimaryName = ColumnAt(kRunwayEndColumns, "name", kPrimaryEnd);
constexpr int kPrimaryClosed = ColumnAt(kRunwayEndColumns, "has_closed_markings", kPrimaryEnd);
constexpr int kSecondaryName = ColumnAt(kRunwayEndColumns, "name", kSecondaryEnd);
constexpr int kSecondaryClosed = ColumnAt(kRunwayEndColumns, "has_closed_markings", kSecondaryEnd);
}  // namespace runway_row

namespace parking_row {
constexpr int kAirport = ColumnAt(kParkingColumns, "airport_id");
constexpr int kType = ColumnAt(kParkingColumns, "type");
constexpr int kName = ColumnAt(kParkingColumns, "name");
constexpr int kNumber = ColumnAt(kParkingColumns, "number");
constexpr int kSuffix = ColumnAt(kParkingColumns, "suffix");
constexpr int kRadius = ColumnAt(kParkingColumns, "radius");
}  // namespace parking_row

namespace helipad_row {
constexpr int kAirport = ColumnAt(kHelipadColumns, "airport_id");
constexpr int kSurface = ColumnAt(kHelipadColumns, "surface");
constexpr int kLength = ColumnAt(kHelipadColumns, "length");
constexpr int kWidth = ColumnAt(kHelipadColumns, "width");
constexpr int kClosed = ColumnAt(kHelipadColumns, "is_closed");
}  // namespace helipad_row

namespace com_row {
constexpr int kAirport = ColumnAt(kComColumns, "airport_id");
constexpr int kType = ColumnAt(kComColumns, "type");
constexpr int kFrequency = ColumnAt(kComColumns, "frequency");
}  // namespace com_row

namespace metadata_row {
constexpr int kSimulator = ColumnAt(kMetadataColumns, "data_source");
constexpr int kLoaded = ColumnAt(kMetadataColumns, "last_load_timestamp");
constexpr int kAiracCycle = ColumnAt(kMetadataColumns, "airac_cycle");
}  // namespace metadata_row

// The column list of a SELECT on `table`: every required column must be there; an optional one
// that is missing reads as NULL.
std::string ColumnList(SqliteDatabase& database, const char* table, std::string_view alias,
                       std::span<const Column> columns) {
  SqliteStatement info(database, "SELECT name FROM pragma_table_info(?1)");
  info.Bind(1, table);
  std::vector<std::string> present;
  while (info.Step()) {
    present.push_back(AsciiLower(info.Text(0)));
  }
  if (present.empty()) {
    throw ImportError(QuotePath(database.path()) + " has no table \"" + table +
                      "\": it is not a Little Navmap scenery database");
  }
  std::string list;
  for (const auto& column : columns) {
    if (!list.empty()) {
      list += ", ";
    }
    if (std::find(present.begin(), present.end(), column.name) != present.end()) {
      if (!alias.empty()) {
        list += std::string(alias) + '.';
      }
      list += column.name;
    } else if (column.required) {
      throw ImportError(QuotePath(database.path()) + ": table \"" + table + "\" has no column \"" +
                        column.name + "\"; the import needs it");
    } else {
      list += "NULL";
    }
  }
  return list;
}

struct Queries {
  std::string metadata, airport, runway, helipad, parking, com;  // helipad: empty without the table
};

std::string MetadataQuery(SqliteDatabase& database) {
  return "SELECT " + ColumnList(database, "metadata", "", kMetadataColumns) +
         " FROM metadata LIMIT 1";
}

bool HasTable(SqliteDatabase& database, const char* table) {
  SqliteStatement info(database, "SELECT count(*) FROM pragma_table_info(?1)");
  info.Bind(1, table);
  return info.Step() && info.Integer(0).value_or(0) > 0;
}

Queries BuildQueries(SqliteDatabase& database) {
  {
    // The first read: a file that is not SQLite fails here, before any table is named.
    SqliteStatement tables(database, "SELECT count(*) FROM sqlite_master WHERE type = 'table'");
    if (tables.Step() && tables.Integer(0).value_or(0) == 0) {
      throw ImportError(QuotePath(database.path()) +
                        " is an empty database without tables, not a Little Navmap scenery "
                        "database");
    }
  }
  Queries q;
  q.airport = "SELECT " + ColumnList(database, "airport", "", kAirportColumns) +
              " FROM airport ORDER BY rowid";
  const std::string runwayColumns = ColumnList(database, "runway", "r", kRunwayColumns);
  const std::string primaryEnd = ColumnList(database, "runway_end", "p", kRunwayEndColumns);
  const std::string secondaryEnd = ColumnList(database, "runway_end", "s", kRunwayEndColumns);
  // Both ends are looked up by their primary key, so the join costs no scan of runway_end.
  ColumnList(database, "runway", "", kRunwayEndIdColumns);
  ColumnList(database, "runway_end", "", kRunwayEndKeyColumns);
  q.runway = "SELECT " + runwayColumns + ", " + primaryEnd + ", " + secondaryEnd +
             " FROM runway AS r"
             " LEFT JOIN runway_end AS p ON p.runway_end_id = r.primary_end_id"
             " LEFT JOIN runway_end AS s ON s.runway_end_id = r.secondary_end_id"
             " ORDER BY r.rowid";
  q.parking = "SELECT " + ColumnList(database, "parking", "", kParkingColumns) +
              " FROM parking ORDER BY rowid";
  // Databases of older Little Navmap versions have no helipad table: their heliports show no pads.
  if (HasTable(database, "helipad")) {
    q.helipad = "SELECT " + ColumnList(database, "helipad", "", kHelipadColumns) +
                " FROM helipad ORDER BY rowid";
  }
  q.com = "SELECT " + ColumnList(database, "com", "", kComColumns) + " FROM com ORDER BY rowid";
  q.metadata = MetadataQuery(database);
  return q;
}

// A tower or approach row of the com table, kept until all of an airport's rows are known.
struct ComRow {
  bool tower = false;
  long long value = 0;
};

// What the reader needs beside the airport until every table is read.
struct AirportExtra {
  std::optional<long long> xplaneType;
  long long helipads = 0;
  std::vector<ComRow> coms;
};

class Progress {
 public:
  Progress(SqliteDatabase& database, const std::filesystem::path& path, std::ostream* out) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (out == nullptr || error || size < kProgressThreshold) {
      return;
    }
    // The largest rowid stands in for the row count: it costs one b-tree descent, not a scan.
    for (const char* table : {"airport", "runway", "parking", "com"}) {
      SqliteStatement last(database, std::string("SELECT max(rowid) FROM ") + table);
      if (last.Step()) {
        m_total += static_cast<double>(last.Integer(0).value_or(0));
      }
    }
    m_line.emplace(out, "Reading " + PathText(path.filename()));
  }

  void Row() {
    if ((++m_rows & 0x3FFF) == 0 && m_line && m_total > 0) {
      m_line->Update(std::min(1.0, static_cast<double>(m_rows) / m_total));
    }
  }
  void Finish() {
    if (m_line) {
      m_line->Finish();
    }
  }

 private:
  std::optional<ProgressLine> m_line;
  double m_total = 0;
  long long m_rows = 0;
};

// An airport's runways and parking places follow each other in the tables. Collecting such a run
// before handing it over gives each airport's list one allocation of the right size instead of a
// chain of regrowths, which took a fifth of the import's time on a large scenery.
template <typename T>
class RunCollector {
 public:
  RunCollector(std::vector<Airport>& airports, std::vector<T> Airport::*list)
      : m_airports(airports), m_list(list) {}
  ~RunCollector() = default;
  RunCollector(const RunCollector&) = delete;
  RunCollector& operator=(const RunCollector&) = delete;

  void Add(std::size_t airport, T item) {
    if (airport != m_airport) {
      Flush();
      m_airport = airport;
    }
    m_run.push_back(std::move(item));
  }

  void Flush() {
    if (m_run.empty()) {
      return;
    }
    auto& list = m_airports[m_airport].*m_list;
    if (list.empty()) {
      list.reserve(m_run.size());
    }
    // An airport met again later grows as usual, so that scattered rows cost no more than that.
    std::move(m_run.begin(), m_run.end(), std::back_inserter(list));
    m_run.clear();
  }

 private:
  std::vector<Airport>& m_airports;
  std::vector<T> Airport::*m_list;
  std::vector<T> m_run;
  std::size_t m_airport = 0;
};

std::string Count(std::size_t n, const std::string& thing) {
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

// Reads the tables one after the other into the scenery, each table by its own function.
class SceneryReader {
 public:
  SceneryReader(SqliteDatabase& database, const std::filesystem::path& path, std::ostream* progress)
      : m_database(database),
        m_path(path),
        m_sourceFile(PathText(path)),
        m_progress(database, path, progress) {}

  void ReadMetadata(const std::string& sql);
  void ReadAirports(const std::string& sql);
  void ReadRunways(const std::string& sql);
  void ReadHelipads(const std::string& sql);
  void ReadParking(const std::string& sql);
  void ReadComs(const std::string& sql);
  LittleNavmapScenery Finish();

 private:
  std::optional<std::size_t> Find(const std::optional<long long>& id) const {
    if (!id) {
      return std::nullopt;
    }
    const auto it = m_byId.find(*id);
    return it == m_byId.end() ? std::nullopt : std::optional<std::size_t>(it->second);
  }
  // Hands each row of `sql` whose column `airportColumn` names an airport that was read to
  // `handle(row, index)`; rows of closed or left-out airports are passed over.
  template <typename Handle>
  void ForEachAirportRow(const std::string& sql, int airportColumn, Handle handle) {
    SqliteStatement row(m_database, sql);
    while (row.Step()) {
      m_progress.Row();
      if (const auto at = Find(row.Integer(airportColumn))) {
        handle(row, *at);
      }
    }
  }
  void AddAirport(const SqliteStatement& row);
  void TakeFrequencies(Airport& airport, const AirportExtra& extra) const;

  SqliteDatabase& m_database;
  const std::filesystem::path& m_path;
  SourceFileName m_sourceFile;  // what each airport's sourceFile says
  Progress m_progress;
  LittleNavmapScenery m_scenery;
  bool m_xplane = false;
  std::vector<AirportExtra> m_extras;
  std::unordered_map<long long, std::size_t> m_byId;
};

void SceneryReader::ReadMetadata(const std::string& sql) {
  SqliteStatement meta(m_database, sql);
  if (meta.Step()) {
    m_xplane = AsciiUpper(TrimBlanks(meta.Text(metadata_row::kSimulator))).starts_with("XP");
    m_scenery.simulator = meta.Text(metadata_row::kSimulator).empty()
                              ? std::string()
                              : NameLittleNavmapSimulator(meta.Text(metadata_row::kSimulator));
    m_scenery.loaded = FieldText(meta.Text(metadata_row::kLoaded));
    m_scenery.airacCycle = FieldText(meta.Text(metadata_row::kAiracCycle));
  }
}

void SceneryReader::ReadAirports(const std::string& sql) {
  // Room for every airport at once: growing the vector step by step moves each airport several
  // times and touches twice the memory.
  SqliteStatement count(m_database, "SELECT count(*) FROM airport");
  if (count.Step()) {
    const auto n = static_cast<std::size_t>(std::max(0LL, count.Integer(0).value_or(0)));
    m_scenery.airports.reserve(n);
    m_extras.reserve(n);
    m_byId.reserve(n);
  }
  SqliteStatement row(m_database, sql);
  while (row.Step()) {
    m_progress.Row();
    if (row.Flag(airport_row::kClosed) || NamedClosed(row.Text(airport_row::kName))) {
      ++m_scenery.closedAirports;
    } else {
      AddAirport(row);
    }
  }
  if (m_scenery.airports.empty() && m_scenery.closedAirports == 0) {
    throw ImportError(QuotePath(m_path) +
                      " holds no airports: load the simulator's scenery library into it in "
                      "Little Navmap first");
  }
}

void SceneryReader::AddAirport(const SqliteStatement& row) {
  const auto id = row.Integer(airport_row::kId);
  if (!id) {
    return;  // nothing could refer to it
  }
  Airport airport;
  airport.ident = FieldText(row.Text(airport_row::kIdent));
  const std::string icao = FieldText(row.Text(airport_row::kIcao));
  SetCodes(airport, icao.empty() ? airport.ident : icao,
           {airport.ident, FieldText(row.Text(airport_row::kFaa)),
            FieldText(row.Text(airport_row::kLocal))});
  airport.name = FieldText(row.Text(airport_row::kName));
  airport.countryName = FieldText(row.Text(airport_row::kCountry));
  airport.countryCode = CountryCodeFor(airport.countryName);
  airport.hasTower = row.Number(airport_row::kTower).value_or(0.0) > 0;
  airport.elevationFt = row.Number(airport_row::kAltitude);
  const auto lat = row.Number(airport_row::kLat), lon = row.Number(airport_row::kLon);
  if (ValidPosition(lat, lon)) {
    airport.latitude = lat;
    airport.longitude = lon;
  }
  // Little Navmap marks the airports of scenery outside the simulator's own; older databases
  // without the column read as the simulator's own.
  airport.addOn = row.Flag(airport_row::kAddOn);
  airport.sourceFile = m_sourceFile;
  AirportExtra extra;
  extra.xplaneType = row.Integer(airport_row::kType);
  extra.helipads = row.Integer(airport_row::kHelipads).value_or(0);
  m_byId.emplace(*id, m_scenery.airports.size());
  m_scenery.airports.push_back(std::move(airport));
  m_extras.push_back(std::move(extra));
}

void SceneryReader::ReadRunways(const std::string& sql) {
  RunCollector<Runway> runways(m_scenery.airports, &Airport::runways);
  ForEachAirportRow(sql, runway_row::kAirport, [&](const SqliteStatement& row, std::size_t at) {
    // A runway is closed when both its ends are marked closed; one closed end only closes that
    // direction for landing.
    const bool hasSecondary = row.Number(runway_row::kSecondaryClosed).has_value();
    if (row.Flag(runway_row::kPrimaryClosed) &&
        (!hasSecondary || row.Flag(runway_row::kSecondaryClosed))) {
      ++m_scenery.closedRunways;
      return;
    }
    Runway runway;
    runway.ident = RunwayIdent(FieldText(row.Text(runway_row::kPrimaryName)),
                               FieldText(row.Text(runway_row::kSecondaryName)));
    const Surface surface = NameLittleNavmapSurface(row.Text(runway_row::kSurface));
    runway.surface = surface.name;
    runway.hardSurface = surface.hard;
    if (surface.name == "Water") {
      runway.kind = RunwayKind::Water;
    }
    if (const auto length = row.Number(runway_row::kLength); length && *length > 0) {
      runway.lengthFt = length;
    }
    if (const auto width = row.Number(runway_row::kWidth); width && *width > 0) {
      runway.widthFt = width;
    }
    runways.Add(at, std::move(runway));
  });
  runways.Flush();
}

void SceneryReader::ReadHelipads(const std::string& sql) {
  // Helipads have no names in the database; they are numbered per airport as apt.dat names
  // them ("H1", "H2", ...), after any runways.
  ForEachAirportRow(sql, helipad_row::kAirport, [&](const SqliteStatement& row, std::size_t at) {
    if (row.Flag(helipad_row::kClosed)) {
      ++m_scenery.closedRunways;
      return;
    }
    Airport& airport = m_scenery.airports[at];
    const auto pads = std::count_if(airport.runways.begin(), airport.runways.end(),
                                    [](const Runway& r) { return r.kind == RunwayKind::Helipad; });
    const Surface surface = NameLittleNavmapSurface(row.Text(helipad_row::kSurface));
    Runway pad;
    pad.ident = "H" + std::to_string(pads + 1);
    pad.kind = RunwayKind::Helipad;
    pad.surface = HelipadSurface(surface.name);
    pad.hardSurface = surface.hard;
    if (const auto length = row.Number(helipad_row::kLength); length && *length > 0) {
      pad.lengthFt = length;
    }
    if (const auto width = row.Number(helipad_row::kWidth); width && *width > 0) {
      pad.widthFt = width;
    }
    airport.runways.push_back(std::move(pad));
  });
}

void SceneryReader::ReadParking(const std::string& sql) {
  RunCollector<Parking> places(m_scenery.airports, &Airport::parking);
  ForEachAirportRow(sql, parking_row::kAirport, [&](const SqliteStatement& row, std::size_t at) {
    auto radius = row.Number(parking_row::kRadius);
    const char widthCode = m_xplane ? XPlaneWidthCode(radius) : '\0';
    if (m_xplane && (IsXPlanePlaceholderRadius(radius) || widthCode != '\0')) {
      radius.reset();
    }
    auto parking =
        LittleNavmapParking(row.Text(parking_row::kName), row.Integer(parking_row::kNumber),
                            row.Text(parking_row::kSuffix), row.Text(parking_row::kType), radius);
    if (parking) {
      // A size letter gets the radius apt.dat's letter gets, whichever way it was read.
      if (widthCode != '\0') {
        parking->radiusMetres = RadiusForWidthCode(std::string_view(&widthCode, 1));
      }
      places.Add(at, std::move(*parking));
    }
  });
  places.Flush();
}

void SceneryReader::ReadComs(const std::string& sql) {
  ForEachAirportRow(sql, com_row::kAirport, [&](const SqliteStatement& row, std::size_t at) {
    const std::string type = AsciiUpper(TrimBlanks(row.Text(com_row::kType)));
    if (type == "T" || type == "A") {
      m_extras[at].coms.push_back({type == "T", row.Integer(com_row::kFrequency).value_or(0)});
    }
  });
}

void SceneryReader::TakeFrequencies(Airport& airport, const AirportExtra& extra) const {
  // From X-Plane, the rows 1050-1056 may arrive in Hz, the legacy rows 50-56 arrive in kHz with
  // 10 kHz steps. apt.dat ignores the legacy rows where the newer ones exist, and so does the
  // import where it can tell them apart.
  const bool newerRows =
      m_xplane && std::any_of(extra.coms.begin(), extra.coms.end(),
                              [](const ComRow& com) { return IsFinerThanKhz(com.value); });
  for (const ComRow& com : extra.coms) {
    const bool inKhz = m_xplane && !IsFinerThanKhz(com.value);
    if (newerRows && inKhz) {
      continue;
    }
    const bool tenKhzSteps = inKhz && com.value % 10 == 0;
    if (com.tower) {
      airport.hasTower = true;
    } else if (const auto frequency = FrequencyFromWholeNumber(com.value, tenKhzSteps)) {
      AddApproachFrequency(airport, *frequency);
    }
  }
}

LittleNavmapScenery SceneryReader::Finish() {
  m_progress.Finish();
  for (std::size_t i = 0; i < m_scenery.airports.size(); ++i) {
    Airport& airport = m_scenery.airports[i];
    const AirportExtra& extra = m_extras[i];
    TakeFrequencies(airport, extra);
    // X-Plane's own airport kinds where the database has them; otherwise what the runways say.
    auto all = [&](RunwayKind kind) {
      return !airport.runways.empty() &&
             std::all_of(airport.runways.begin(), airport.runways.end(),
                         [&](const Runway& runway) { return runway.kind == kind; });
    };
    if (extra.xplaneType == 16 || (!extra.xplaneType.has_value() && all(RunwayKind::Water))) {
      airport.type = "seaplane_base";
    } else if (extra.xplaneType == 17 ||
               (!extra.xplaneType.has_value() &&
                (all(RunwayKind::Helipad) || (airport.runways.empty() && extra.helipads > 0)))) {
      airport.type = "heliport";
    } else {
      airport.type = "land_airport";
    }
  }
  return std::move(m_scenery);
}

}  // namespace

LittleNavmapInfo ReadLittleNavmapInfo(const std::filesystem::path& path) {
  SqliteDatabase database(path);
  SqliteStatement meta(database, MetadataQuery(database));
  LittleNavmapInfo info;
  if (meta.Step()) {
    info.simulator = meta.Text(metadata_row::kSimulator).empty()
                         ? std::string()
                         : NameLittleNavmapSimulator(meta.Text(metadata_row::kSimulator));
    info.loaded = FieldText(meta.Text(metadata_row::kLoaded));
    info.airacCycle = FieldText(meta.Text(metadata_row::kAiracCycle));
  }
  return info;
}

LittleNavmapScenery ReadLittleNavmap(const std::filesystem::path& path, std::ostream* progress) {
  SqliteDatabase database(path);
  const Queries queries = BuildQueries(database);
  // One read transaction: every table is read from the same state of the file.
  database.Exec("BEGIN");
  SceneryReader reader(database, path, progress);
  reader.ReadMetadata(queries.metadata);
  reader.ReadAirports(queries.airport);
  reader.ReadRunways(queries.runway);
  if (!queries.helipad.empty()) {
    reader.ReadHelipads(queries.helipad);
  }
  reader.ReadParking(queries.parking);
  reader.ReadComs(queries.com);
  database.Exec("COMMIT");
  return reader.Finish();
}

std::vector<std::string> LittleNavmapQueries(const std::filesystem::path& path) {
  SqliteDatabase database(path);
  const Queries q = BuildQueries(database);
  std::vector<std::string> list = {q.metadata, q.airport, q.runway, q.parking, q.com};
  if (!q.helipad.empty()) {
    list.push_back(q.helipad);
  }
  return list;
}

std::string DescribeScenery(const std::filesystem::path& path, const LittleNavmapScenery& scenery) {
  std::string text = QuotePath(path) + ": ";
  text += scenery.simulator.empty() ? "scenery of an unnamed simulator"
                                    : scenery.simulator + " scenery";
  if (!scenery.loaded.empty()) {
    text += " loaded " + scenery.loaded;
  }
  if (!scenery.airacCycle.empty()) {
    text += ", AIRAC cycle " + scenery.airacCycle;
  }
  text += ": " + Count(scenery.airports.size(), "open airport") +
          "; left out as closed: " + Count(scenery.closedAirports, "airport") + " and " +
          Count(scenery.closedRunways, "runway") + ".";
  return text;
}

}  // namespace quorvel::importer
