// SPDX-License-Identifier: GPL-2.0-or-later
// apt.dat reader: one pass, rows split at runs of blanks, one airport open at a time.
#include "import/sources/apt_dat/apt_dat_import.h"

#include <array>
#include <cmath>
#include <iterator>
#include <optional>

#include "airport_data/decimal.h"
#include "airport_data/line_end.h"
#include "import/airport/airport_facts.h"
#include "import/airport/countries.h"
#include "import/airport/frequencies.h"
#include "import/airport/parking.h"
#include "import/airport/surfaces.h"
#include "import/base/geo.h"
#include "import/base/input_file.h"
#include "import/base/number_field.h"
#include "import/base/text_encoding.h"

namespace quorvel::importer {
namespace {

constexpr std::uintmax_t kProgressThreshold = 1U << 20;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The first blank (space or tab) in [p, end), or end.
const char* FindBlank(const char* p, const char* end) {
  return FindEitherByte(p, end, ' ', '\t');
}

// Splits into at most `most` fields (the rest of the line stays unsplit) in `tokens`, which is
// cleared first: the reader keeps one vector for all its rows rather than allocating one per row.
void SplitBlanks(std::string_view line, std::vector<std::string_view>& tokens,
                 std::size_t most = std::string_view::npos) {
  tokens.clear();
  const char* p = line.data();
  const char* const end = p + line.size();
  while (tokens.size() < most) {
    while (p != end && IsBlank(*p)) {
      ++p;
    }
    if (p == end) {
      break;
    }
    const char* start = p;
    p = FindBlank(p, end);
    tokens.emplace_back(start, static_cast<std::size_t>(p - start));
  }
}

// The first blank-separated field of a line, or an empty view for a blank line.
std::string_view FirstField(std::string_view line) {
  const char* start = line.data();
  const char* const end = start + line.size();
  while (start != end && IsBlank(*start)) {
    ++start;
  }
  return {start, static_cast<std::size_t>(FindBlank(start, end) - start)};
}

// The text from token `first` to the end of the line, with its inner spacing as written.
std::string_view RestFrom(std::string_view line, const std::vector<std::string_view>& tokens,
                          std::size_t first) {
  if (first >= tokens.size()) {
    return {};
  }
  const auto offset = static_cast<std::size_t>(tokens[first].data() - line.data());
  return TrimBlanks(line.substr(offset));
}

// The parking type of a 1300 row's location type ("gate", "hangar", "tie_down"); empty for the
// others ("misc"), whose type comes from their name.
std::string_view StartLocationType(std::string_view kind) {
  if (EqualsLower(kind, "gate")) {
    return "GATE";
  }
  if (EqualsLower(kind, "hangar")) {
    return "HANGAR";
  }
  if (EqualsLower(kind, "tie-down") || EqualsLower(kind, "tie_down")) {
    return "TIE-DOWN";
  }
  return {};
}

struct Position {
  double lat = 0, lon = 0;
};

// One row with content: its text, its fields and its line number.
struct AptRow {
  std::string_view line;
  const std::vector<std::string_view>& fields;
  std::int64_t lineNumber;
};

// Start locations: row 15, or row 1300 with its location type and aircraft classes.
enum class StartLocationRow { Plain, Typed };
// Approach frequencies: row 55 in units of 10 kHz, row 1055 in kHz.
enum class FrequencyUnit { TenKhz, Khz };

// The airport being read, row by row; each row code has its own small handler (kRowHandlers).
class AptReader {
 public:
  AptReader(const std::filesystem::path& path, Diagnostics& diagnostics,
            std::vector<Airport>& airports)
      : m_path(path),
        m_sourceFile(PathText(path)),
        m_diagnostics(diagnostics),
        m_airports(airports) {}

  // Reads one line. For a line with content, sets `endRow` to whether it is the "99" row that
  // ends a file (only blank lines may follow that row).
  void Row(std::string_view line, std::int64_t number, bool& endRow);
  void Close();

  // Rows that start an airport: 1 land airport, 16 seaplane base, 17 heliport.
  void LandAirport(const AptRow& row) { OpenAirport(row, "land_airport"); }
  void SeaplaneBase(const AptRow& row) { OpenAirport(row, "seaplane_base"); }
  void Heliport(const AptRow& row) { OpenAirport(row, "heliport"); }
  void EndOfFile(const AptRow&) { Close(); }
  void LandRunway(const AptRow& row);
  void WaterRunway(const AptRow& row);
  void Helipad(const AptRow& row);
  void StartLocation(const AptRow& row) { AddStartLocation(row, StartLocationRow::Plain); }
  void TypedStartLocation(const AptRow& row) { AddStartLocation(row, StartLocationRow::Typed); }
  void StartLocationSize(const AptRow& row);
  void Metadata(const AptRow& row);
  // Radio rows 50-56 are the format's older ones, 1050-1056 the newer ones (8.33 kHz channels);
  // where an airport has any of the newer rows, its older ones are ignored.
  void LegacyTower(const AptRow&) { m_legacyTower = true; }
  void LegacyApproach(const AptRow& row) { ApproachFrequency(row, FrequencyUnit::TenKhz); }
  void LegacyRadio(const AptRow&) {}
  void Tower(const AptRow&) {
    m_newerRadio = true;
    m_current->hasTower = true;
  }
  void Approach(const AptRow& row) {
    m_newerRadio = true;
    ApproachFrequency(row, FrequencyUnit::Khz);
  }
  void Radio(const AptRow&) { m_newerRadio = true; }

 private:
  void Skip(std::int64_t number, const std::string& reason) {
    m_diagnostics.SkipRow(m_path, number, reason);
  }
  void OpenAirport(const AptRow& row, const char* type);
  void AddStartLocation(const AptRow& row, StartLocationRow kind);
  void ApproachFrequency(const AptRow& row, FrequencyUnit unit);
  void NotePosition(double lat, double lon) {
    if (!m_firstPosition) {
      m_firstPosition = Position{lat, lon};
    }
  }

  const std::filesystem::path& m_path;
  SourceFileName m_sourceFile;  // what each airport's sourceFile says
  Diagnostics& m_diagnostics;
  std::vector<Airport>& m_airports;
  // The airport being read: the last of m_airports, built where it stays rather than moved there
  // when it closes; null between airports.
  Airport* m_current = nullptr;
  std::optional<Position> m_firstPosition;
  std::optional<double> m_datumLat, m_datumLon;
  bool m_lastWasTypedStart = false;
  bool m_newerRadio = false;
  bool m_legacyTower = false;
  std::vector<RadioFrequency> m_legacyApproach;
  // The runways and start locations of the airport being read, handed over when it closes: one
  // allocation of the right size for each airport, instead of one for every doubling.
  std::vector<Runway> m_runways;
  std::vector<Parking> m_parking;
  std::vector<std::string_view> m_tokens;  // the fields of the row being read
};

using RowHandler = void (AptReader::*)(const AptRow&);

struct RowKind {
  int code;
  RowHandler handler;
  bool opensAirport;   // handled also between airports
  std::size_t fields;  // how many fields the handler reads; the rest of the row is not split
};

// Every row code the import reads; all others are passed over. A handler that takes a text to
// the end of the row (a name) reads the field it starts with.
constexpr std::array kRowHandlers = {
    RowKind{1, &AptReader::LandAirport, true, 6},
    RowKind{16, &AptReader::SeaplaneBase, true, 6},
    RowKind{17, &AptReader::Heliport, true, 6},
    RowKind{99, &AptReader::EndOfFile, true, 0},
    RowKind{100, &AptReader::LandRunway, false, 20},
    RowKind{101, &AptReader::WaterRunway, false, 9},
    RowKind{102, &AptReader::Helipad, false, 8},
    RowKind{15, &AptReader::StartLocation, false, 5},
    RowKind{1300, &AptReader::TypedStartLocation, false, 7},
    RowKind{1301, &AptReader::StartLocationSize, false, 2},
    RowKind{1302, &AptReader::Metadata, false, 3},
    RowKind{50, &AptReader::LegacyRadio, false, 0},
    RowKind{51, &AptReader::LegacyRadio, false, 0},
    RowKind{52, &AptReader::LegacyRadio, false, 0},
    RowKind{53, &AptReader::LegacyRadio, false, 0},
    RowKind{54, &AptReader::LegacyTower, false, 0},
    RowKind{55, &AptReader::LegacyApproach, false, 2},
    RowKind{56, &AptReader::LegacyRadio, false, 0},
    RowKind{1050, &AptReader::Radio, false, 0},
    RowKind{1051, &AptReader::Radio, false, 0},
    RowKind{1052, &AptReader::Radio, false, 0},
    RowKind{1053, &AptReader::Radio, false, 0},
    RowKind{1054, &AptReader::Tower, false, 0},
    RowKind{1055, &AptReader::Approach, false, 2},
    RowKind{1056, &AptReader::Radio, false, 0},
};

// The row kinds by code, for a lookup without a search: most rows of a file are of codes the
// import passes over (pavement, taxiways, signs).
constexpr int kLastRowCode = 1302;

constexpr std::array<const RowKind*, kLastRowCode + 1> IndexRowKinds() {
  std::array<const RowKind*, kLastRowCode + 1> index{};
  for (const RowKind& kind : kRowHandlers) {
    index[static_cast<std::size_t>(kind.code)] = &kind;
  }
  return index;
}

constexpr auto kRowKindByCode = IndexRowKinds();

// Codes are matched as written: "01" is not row 1. Read digit by digit rather than through
// from_chars, whose sign and overflow checks cost more than the rest of most rows: no row code
// has more than four digits.
const RowKind* FindRowKind(std::string_view code) {
  if (code.size() > 4 || (code.size() > 1 && code.front() == '0')) {
    return nullptr;
  }
  std::size_t number = 0;
  for (const char c : code) {
    if (c < '0' || c > '9') {
      return nullptr;
    }
    number = number * 10 + static_cast<std::size_t>(c - '0');
  }
  return number <= kLastRowCode ? kRowKindByCode[number] : nullptr;
}

void AptReader::Row(std::string_view line, std::int64_t number, bool& endRow) {
  // Most rows of a file are of codes the import passes over (pavement, taxi network, signs,
  // lights): the row code decides before the row is split into its fields.
  const std::string_view code = FirstField(line);
  if (code.empty()) {
    return;
  }
  endRow = code == "99";
  const bool typedStartBefore = m_lastWasTypedStart;
  m_lastWasTypedStart = false;
  const RowKind* kind = FindRowKind(code);
  if (kind == nullptr) {
    return;
  }
  if (kind->opensAirport) {
    Close();
  } else if (!m_current) {
    return;  // rows of a closed airport
  } else if (kind->handler == &AptReader::StartLocationSize && !typedStartBefore) {
    return;  // a size row belongs to the start location just before it
  }
  SplitBlanks(line, m_tokens, kind->fields);
  (this->*kind->handler)(AptRow{line, m_tokens, number});
}

void AptReader::OpenAirport(const AptRow& row, const char* type) {
  const auto& fields = row.fields;
  if (fields.size() < 5) {
    Skip(row.lineNumber,
         "airport row with " + std::to_string(fields.size()) + " fields, at least 5 expected");
    return;
  }
  const auto elevation = ReadNumberField(fields[1], "airport elevation", kElevationFeet);
  if (!elevation.value) {
    Skip(row.lineNumber, elevation.problem);
    return;
  }
  const std::string_view name = RestFrom(row.line, fields, 5);
  if (NamedClosed(name)) {
    return;
  }
  Airport& airport = m_airports.emplace_back();
  airport.code = FieldText(fields[4]);
  airport.ident = airport.code;
  airport.type = type;
  airport.name = FieldText(name);
  airport.elevationFt = elevation.value;
  airport.hasTower = fields[2] == "1";
  airport.sourceFile = m_sourceFile;
  airport.sourceLine = row.lineNumber;
  m_current = &airport;
  m_firstPosition.reset();
  m_datumLat.reset();
  m_datumLon.reset();
  m_newerRadio = false;
  m_legacyTower = false;
  m_legacyApproach.clear();
  m_runways.clear();
  m_parking.clear();
}

void AptReader::LandRunway(const AptRow& row) {
  const auto& fields = row.fields;
  if (fields.size() < 20) {
    Skip(row.lineNumber,
         "runway row with " + std::to_string(fields.size()) + " fields, at least 20 expected");
    return;
  }
  double width = 0, surface = 0, lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
  std::string problem;
  if (!ReadNumberFields({{fields[1], "runway width", kRunwayMetres, width},
                         {fields[2], "runway surface code", kSurfaceCode, surface},
                         {fields[9], "runway end 1 latitude", kLatitudeDegrees, lat1},
                         {fields[10], "runway end 1 longitude", kLongitudeDegrees, lon1},
                         {fields[18], "runway end 2 latitude", kLatitudeDegrees, lat2},
                         {fields[19], "runway end 2 longitude", kLongitudeDegrees, lon2}},
                        problem)) {
    Skip(row.lineNumber, problem);
    return;
  }
  const Surface named = NameAptSurface(static_cast<int>(surface));
  Runway runway;
  runway.ident = RunwayIdent(FieldText(fields[8]), FieldText(fields[17]));
  runway.lengthFt = DistanceMetres(lat1, lon1, lat2, lon2) / kMetresPerFoot;
  runway.widthFt = width / kMetresPerFoot;
  runway.surface = named.name;
  runway.hardSurface = named.hard;
  runway.kind = surface == 13 ? RunwayKind::Water : RunwayKind::Runway;
  m_runways.push_back(std::move(runway));
  NotePosition((lat1 + lat2) / 2, (lon1 + lon2) / 2);
}

void AptReader::WaterRunway(const AptRow& row) {
  const auto& fields = row.fields;
  if (fields.size() < 9) {
    Skip(row.lineNumber,
         "water runway row with " + std::to_string(fields.size()) + " fields, at least 9 expected");
    return;
  }
  double width = 0, lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
  std::string problem;
  if (!ReadNumberFields({{fields[1], "water runway width", kRunwayMetres, width},
                         {fields[4], "water runway end 1 latitude", kLatitudeDegrees, lat1},
                         {fields[5], "water runway end 1 longitude", kLongitudeDegrees, lon1},
                         {fields[7], "water runway end 2 latitude", kLatitudeDegrees, lat2},
                         {fields[8], "water runway end 2 longitude", kLongitudeDegrees, lon2}},
                        problem)) {
    Skip(row.lineNumber, problem);
    return;
  }
  Runway runway;
  runway.ident = RunwayIdent(FieldText(fields[3]), FieldText(fields[6]));
  runway.lengthFt = DistanceMetres(lat1, lon1, lat2, lon2) / kMetresPerFoot;
  runway.widthFt = width / kMetresPerFoot;
  runway.surface = "Water runway";
  runway.kind = RunwayKind::Water;
  m_runways.push_back(std::move(runway));
  NotePosition((lat1 + lat2) / 2, (lon1 + lon2) / 2);
}

void AptReader::Helipad(const AptRow& row) {
  const auto& fields = row.fields;
  if (fields.size() < 8) {
    Skip(row.lineNumber,
         "helipad row with " + std::to_string(fields.size()) + " fields, at least 8 expected");
    return;
  }
  double lat = 0, lon = 0, length = 0, width = 0, surface = 0;
  std::string problem;
  if (!ReadNumberFields({{fields[2], "helipad latitude", kLatitudeDegrees, lat},
                         {fields[3], "helipad longitude", kLongitudeDegrees, lon},
                         {fields[5], "helipad length", kRunwayMetres, length},
                         {fields[6], "helipad width", kRunwayMetres, width},
                         {fields[7], "helipad surface code", kSurfaceCode, surface}},
                        problem)) {
    Skip(row.lineNumber, problem);
    return;
  }
  const Surface named = NameAptSurface(static_cast<int>(surface));
  Runway runway;
  runway.ident = FieldText(fields[1]);
  runway.lengthFt = length / kMetresPerFoot;
  runway.widthFt = width / kMetresPerFoot;
  runway.surface = HelipadSurface(named.name);
  runway.hardSurface = named.hard;
  runway.kind = RunwayKind::Helipad;
  m_runways.push_back(std::move(runway));
  NotePosition(lat, lon);
}

void AptReader::AddStartLocation(const AptRow& row, StartLocationRow kind) {
  const auto& fields = row.fields;
  const bool typed = kind == StartLocationRow::Typed;
  const std::size_t nameAt = typed ? 6 : 4;
  if (fields.size() < nameAt) {
    Skip(row.lineNumber, "start location row with " + std::to_string(fields.size()) +
                             " fields, at least " + std::to_string(nameAt) + " expected");
    return;
  }
  double lat = 0, lon = 0;
  std::string problem;
  if (!ReadNumberFields({{fields[1], "start location latitude", kLatitudeDegrees, lat},
                         {fields[2], "start location longitude", kLongitudeDegrees, lon}},
                        problem)) {
    Skip(row.lineNumber, problem);
    return;
  }
  Parking& parking = m_parking.emplace_back();
  parking.name = FieldText(RestFrom(row.line, fields, nameAt));
  // The row's own type wins; the name is looked at only where the row gives none.
  parking.type =
      ParkingType(typed ? StartLocationType(fields[4]) : std::string_view(), parking.name);
  if (typed) {
    parking.radiusMetres = RadiusForAircraftClasses(fields[5]);
  }
  m_lastWasTypedStart = typed;
  NotePosition(lat, lon);
}

void AptReader::StartLocationSize(const AptRow& row) {
  if (row.fields.size() < 2) {
    return;
  }
  if (const auto metres = RadiusForWidthCode(row.fields[1])) {
    m_parking.back().radiusMetres = metres;
  }
}

void AptReader::ApproachFrequency(const AptRow& row, FrequencyUnit unit) {
  const auto& fields = row.fields;
  // Row 55 gives the frequency in units of 10 kHz (12370 for 123.70 MHz), row 1055 in kHz.
  const bool tenKhzSteps = unit == FrequencyUnit::TenKhz;
  const auto value = fields.size() >= 2 ? ParseNumber(fields[1]) : std::nullopt;
  const double khz = value ? *value * (tenKhzSteps ? 10.0 : 1.0) : 0.0;
  if (!value || *value != std::floor(*value) || !(khz > 0.0) || !(khz < 1e6)) {
    Skip(row.lineNumber, "approach frequency row whose frequency \"" +
                             std::string(fields.size() >= 2 ? fields[1] : std::string_view()) +
                             "\" is not a whole positive number");
    return;
  }
  const RadioFrequency frequency{static_cast<std::int32_t>(khz), tenKhzSteps};
  if (tenKhzSteps) {
    m_legacyApproach.push_back(frequency);
  } else {
    AddApproachFrequency(*m_current, frequency);
  }
}

void AptReader::Metadata(const AptRow& row) {
  const auto& fields = row.fields;
  const auto line = row.line;
  if (fields.size() < 3) {
    return;
  }
  // Most keys (city, state, region, transition levels...) are not used: no lowered copy of each.
  const std::string_view key = fields[1];
  const std::string_view value = RestFrom(line, fields, 2);
  const bool lat = EqualsLower(key, "datum_lat");
  if (lat || EqualsLower(key, "datum_lon")) {
    auto number = ReadNumberField(value, lat ? "datum_lat" : "datum_lon",
                                  lat ? kLatitudeDegrees : kLongitudeDegrees);
    if (!number.value) {
      Skip(row.lineNumber, number.problem);
    }
    (lat ? m_datumLat : m_datumLon) = number.value;
  } else if (EqualsLower(key, "country")) {
    m_current->countryName = FieldText(value);
    m_current->countryCode = CountryCodeFor(m_current->countryName);
  } else if (EqualsLower(key, "icao_code")) {
    const std::string icao = FieldText(value);
    if (!icao.empty() && icao != m_current->code) {
      std::string own = std::move(m_current->code);
      SetCodes(*m_current, icao, {own});
    }
  }
}

void AptReader::Close() {
  if (!m_current) {
    return;
  }
  Airport& airport = *m_current;
  m_current = nullptr;
  if (!m_newerRadio) {
    airport.hasTower = airport.hasTower || m_legacyTower;
    for (const auto& frequency : m_legacyApproach) {
      AddApproachFrequency(airport, frequency);
    }
  }
  if (ValidPosition(m_datumLat, m_datumLon)) {
    airport.latitude = m_datumLat;
    airport.longitude = m_datumLon;
  } else if (m_firstPosition) {
    airport.latitude = m_firstPosition->lat;
    airport.longitude = m_firstPosition->lon;
  }
  airport.runways.assign(std::make_move_iterator(m_runways.begin()),
                         std::make_move_iterator(m_runways.end()));
  airport.parking.assign(std::make_move_iterator(m_parking.begin()),
                         std::make_move_iterator(m_parking.end()));
  m_runways.clear();
  m_parking.clear();
}

}  // namespace

std::vector<Airport> ReadAptDat(const std::filesystem::path& path, Diagnostics& diagnostics,
                                std::ostream* progress) {
  InputFile input(path);
  return ReadAptDat(input, diagnostics, progress);
}

std::vector<Airport> ReadAptDat(InputFile& input, Diagnostics& diagnostics,
                                std::ostream* progress) {
  std::vector<Airport> airports;
  ReadAptDat(input, diagnostics, progress, airports);
  return airports;
}

void ReadAptDat(const std::filesystem::path& path, Diagnostics& diagnostics, std::ostream* progress,
                std::vector<Airport>& airports) {
  InputFile input(path);
  ReadAptDat(input, diagnostics, progress, airports);
}

void ReadAptDat(InputFile& input, Diagnostics& diagnostics, std::ostream* progress,
                std::vector<Airport>& airports) {
  const std::filesystem::path& path = input.path();
  std::string line;
  // First line: "I" or "A" (byte order of the machine that wrote it); second: version and notice.
  if (!input.ReadLine(line) || (TrimBlanks(line) != "I" && TrimBlanks(line) != "A")) {
    throw ImportError(
        QuotePath(path) + " is not an apt.dat file: its first line is not \"I\" or \"A\"" +
        (line.find('\0') != std::string::npos ? " (it holds NUL bytes: UTF-16 text?)" : ""));
  }
  if (!input.ReadLine(line)) {
    throw ImportError(QuotePath(path) + " ends before its version line");
  }
  std::vector<std::string_view> tokens;
  SplitBlanks(line, tokens);
  if (tokens.empty() || ParseDecimal(tokens[0]).problem == NumberProblem::NotANumber) {
    throw ImportError(QuotePath(path) + ", line 2: no version number");
  }
  const FieldNumber version = ReadNumberField(tokens[0], "version", kAptDatVersion);
  if (!version.value) {
    throw ImportError(DescribeLine(path, 2) + ": " + version.problem);
  }
  if (*version.value < 1000) {
    throw ImportError(QuotePath(path) + " is apt.dat version " + WholeNumber(*version.value) +
                      "; versions 1000 and later are supported");
  }
  AptReader reader(path, diagnostics, airports);
  ProgressLine progressLine(input.sizeOnDisk() >= kProgressThreshold ? progress : nullptr,
                            "Reading " + PathText(path.filename()));
  std::int64_t count = 0;
  bool ended = false;
  std::string_view row;
  while (input.ReadLine(row)) {
    if ((++count & 0xFFF) == 0) {
      progressLine.Update(input.fraction());
    }
    reader.Row(row, input.lineNumber(), ended);
  }
  if (!ended) {
    throw ImportError(DescribeLine(path, input.lineNumber()) +
                      ": the file ends after this line without its closing \"99\" row; it is "
                      "incomplete (cut off?)");
  }
  reader.Close();
  progressLine.Finish();
}

}  // namespace quorvel::importer
