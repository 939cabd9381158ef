// SPDX-License-Identifier: GPL-2.0-or-later
// apt.dat reader: one pass, rows split at runs of blanks, one airport open at a time.
#include "import/sources/apt_dat/apt_dat_import.h"

#include <cmath>
#include <optional>

#include "import/frequencies.h"
#include "import/geo.h"
#include "import/input_file.h"
#include "import/number_field.h"
#include "import/parking.h"
#include "import/surfaces.h"
#include "import/text_encoding.h"

namespace quorvel::import {
namespace {

constexpr std::uintmax_t kProgressThreshold = 1U << 20;

std::vector<std::string_view> SplitBlanks(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
      ++i;
    }
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
      ++i;
    }
    if (i > start) {
      tokens.push_back(line.substr(start, i - start));
    }
  }
  return tokens;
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

std::string Text(std::string_view raw) {
  return CleanField(ToWindows1252(raw));
}

struct Position {
  double lat = 0, lon = 0;
};

bool ValidPosition(const std::optional<double>& lat, const std::optional<double>& lon) {
  return lat && lon && *lat >= -90.0 && *lat <= 90.0 && *lon >= -180.0 && *lon <= 180.0;
}

// The format ends every file with a "99" row; only blank lines may follow it. `ended` tells
// whether the last row with content so far is that row.
void NoteEndRow(std::string_view line, bool& ended) {
  const auto first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return;
  }
  const std::string_view row = line.substr(first);
  ended = row.starts_with("99") && (row.size() == 2 || row[2] == ' ' || row[2] == '\t');
}

class AptReader {
 public:
  AptReader(const std::filesystem::path& path, Diagnostics& diagnostics)
      : m_path(path), m_diagnostics(diagnostics) {}

  void Row(std::string_view line, std::int64_t number);
  void Close();
  std::vector<Airport> Take() { return std::move(m_airports); }

 private:
  void Skip(std::int64_t number, const std::string& reason) {
    m_diagnostics.SkipRow(m_path, number, reason);
  }
  void OpenAirport(std::string_view line, const std::vector<std::string_view>& t, std::int64_t n);
  void LandRunway(const std::vector<std::string_view>& t, std::int64_t n);
  void WaterRunway(const std::vector<std::string_view>& t, std::int64_t n);
  void Helipad(const std::vector<std::string_view>& t, std::int64_t n);
  void StartLocation(std::string_view line, const std::vector<std::string_view>& t, std::int64_t n,
                     bool typed);
  void ApproachFrequency(const std::vector<std::string_view>& t, std::int64_t n, bool tenKhzSteps);
  void Metadata(std::string_view line, const std::vector<std::string_view>& t, std::int64_t n);
  void NotePosition(double lat, double lon) {
    if (!m_firstPosition) {
      m_firstPosition = Position{lat, lon};
    }
  }

  const std::filesystem::path& m_path;
  Diagnostics& m_diagnostics;
  std::vector<Airport> m_airports;
  std::optional<Airport> m_current;
  std::optional<Position> m_firstPosition;
  std::optional<double> m_datumLat, m_datumLon;
  bool m_lastWasTypedStart = false;
};

void AptReader::Row(std::string_view line, std::int64_t n) {
  const auto t = SplitBlanks(line);
  if (t.empty()) {
    return;
  }
  const std::string_view code = t[0];
  const bool typedStartBefore = m_lastWasTypedStart;
  m_lastWasTypedStart = false;
  if (code == "1" || code == "16" || code == "17" || code == "99") {
    Close();
    if (code == "1") {
      OpenAirport(line, t, n);
    }
    return;
  }
  if (!m_current) {
    return;  // rows of a seaplane base, a heliport or a closed airport
  }
  if (code == "100") {
    LandRunway(t, n);
  } else if (code == "101") {
    WaterRunway(t, n);
  } else if (code == "102") {
    Helipad(t, n);
  } else if (code == "55" || code == "1055") {
    ApproachFrequency(t, n, code == "55");
  } else if (code == "54" || code == "1054") {
    m_current->hasTower = true;
  } else if (code == "15") {
    StartLocation(line, t, n, false);
  } else if (code == "1300") {
    StartLocation(line, t, n, true);
  } else if (code == "1301" && typedStartBefore && t.size() >= 2) {
    const std::string radius = RadiusForWidthCode(t[1]);
    if (!radius.empty()) {
      m_current->parking.back().radius = radius;
    }
  } else if (code == "1302") {
    Metadata(line, t, n);
  }
}

void AptReader::OpenAirport(std::string_view line, const std::vector<std::string_view>& t,
                            std::int64_t n) {
  if (t.size() < 5) {
    Skip(n, "airport row with " + std::to_string(t.size()) + " fields, at least 5 expected");
    return;
  }
  const auto elevation = ReadNumberField(t[1], "airport elevation", kElevationFeet);
  if (!elevation.value) {
    Skip(n, elevation.problem);
    return;
  }
  const std::string_view name = RestFrom(line, t, 5);
  if (name.starts_with("[X]")) {
    return;
  }
  Airport airport;
  airport.code = Text(t[4]);
  airport.ident = airport.code;
  airport.type = "land_airport";
  airport.name = Text(name);
  airport.elevationFt = elevation.value;
  airport.hasTower = t[2] == "1";
  airport.sourceFile = PathText(m_path);
  airport.sourceLine = n;
  m_current = std::move(airport);
  m_firstPosition.reset();
  m_datumLat.reset();
  m_datumLon.reset();
}

void AptReader::LandRunway(const std::vector<std::string_view>& t, std::int64_t n) {
  if (t.size() < 20) {
    Skip(n, "runway row with " + std::to_string(t.size()) + " fields, at least 20 expected");
    return;
  }
  double width = 0, surface = 0, lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
  std::string problem;
  if (!ReadNumberFields({{t[1], "runway width", kRunwayMetres, width},
                         {t[2], "runway surface code", kSurfaceCode, surface},
                         {t[9], "runway end 1 latitude", kLatitudeDegrees, lat1},
                         {t[10], "runway end 1 longitude", kLongitudeDegrees, lon1},
                         {t[18], "runway end 2 latitude", kLatitudeDegrees, lat2},
                         {t[19], "runway end 2 longitude", kLongitudeDegrees, lon2}},
                        problem)) {
    Skip(n, problem);
    return;
  }
  const Surface named = NameAptSurface(static_cast<int>(surface));
  Runway runway;
  runway.ident = Text(t[8]) + "/" + Text(t[17]);
  runway.lengthFt = GreatCircleMetres(lat1, lon1, lat2, lon2) / kMetresPerFoot;
  runway.widthFt = width / kMetresPerFoot;
  runway.surface = named.name;
  runway.hardSurface = named.hard;
  runway.kind = surface == 13 ? RunwayKind::Water : RunwayKind::Runway;
  m_current->runways.push_back(std::move(runway));
  NotePosition((lat1 + lat2) / 2, (lon1 + lon2) / 2);
}

void AptReader::WaterRunway(const std::vector<std::string_view>& t, std::int64_t n) {
  if (t.size() < 9) {
    Skip(n, "water runway row with " + std::to_string(t.size()) + " fields, at least 9 expected");
    return;
  }
  double width = 0, lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
  std::string problem;
  if (!ReadNumberFields({{t[1], "water runway width", kRunwayMetres, width},
                         {t[4], "water runway end 1 latitude", kLatitudeDegrees, lat1},
                         {t[5], "water runway end 1 longitude", kLongitudeDegrees, lon1},
                         {t[7], "water runway end 2 latitude", kLatitudeDegrees, lat2},
                         {t[8], "water runway end 2 longitude", kLongitudeDegrees, lon2}},
                        problem)) {
    Skip(n, problem);
    return;
  }
  Runway runway;
  runway.ident = Text(t[3]) + "/" + Text(t[6]);
  runway.lengthFt = GreatCircleMetres(lat1, lon1, lat2, lon2) / kMetresPerFoot;
  runway.widthFt = width / kMetresPerFoot;
  runway.surface = "Water runway";
  runway.kind = RunwayKind::Water;
  m_current->runways.push_back(std::move(runway));
  NotePosition((lat1 + lat2) / 2, (lon1 + lon2) / 2);
}

void AptReader::Helipad(const std::vector<std::string_view>& t, std::int64_t n) {
  if (t.size() < 8) {
    Skip(n, "helipad row with " + std::to_string(t.size()) + " fields, at least 8 expected");
    return;
  }
  double lat = 0, lon = 0, length = 0, width = 0, surface = 0;
  std::string problem;
  if (!ReadNumberFields({{t[2], "helipad latitude", kLatitudeDegrees, lat},
                         {t[3], "helipad longitude", kLongitudeDegrees, lon},
                         {t[5], "helipad length", kRunwayMetres, length},
                         {t[6], "helipad width", kRunwayMetres, width},
                         {t[7], "helipad surface code", kSurfaceCode, surface}},
                        problem)) {
    Skip(n, problem);
    return;
  }
  const Surface named = NameAptSurface(static_cast<int>(surface));
  Runway runway;
  runway.ident = Text(t[1]);
  runway.lengthFt = length / kMetresPerFoot;
  runway.widthFt = width / kMetresPerFoot;
  runway.surface = "Helipad: " + named.name;
  runway.hardSurface = named.hard;
  runway.kind = RunwayKind::Helipad;
  m_current->runways.push_back(std::move(runway));
  NotePosition(lat, lon);
}

void AptReader::StartLocation(std::string_view line, const std::vector<std::string_view>& t,
                              std::int64_t n, bool typed) {
  const std::size_t nameAt = typed ? 6 : 4;
  if (t.size() < nameAt) {
    Skip(n, "start location row with " + std::to_string(t.size()) + " fields, at least " +
                std::to_string(nameAt) + " expected");
    return;
  }
  double lat = 0, lon = 0;
  std::string problem;
  if (!ReadNumberFields({{t[1], "start location latitude", kLatitudeDegrees, lat},
                         {t[2], "start location longitude", kLongitudeDegrees, lon}},
                        problem)) {
    Skip(n, problem);
    return;
  }
  Parking parking;
  parking.name = Text(RestFrom(line, t, nameAt));
  parking.type = ParkingTypeFromName(parking.name);
  if (typed) {
    const std::string kind = AsciiLower(t[4]);
    if (kind == "gate") {
      parking.type = "GATE";
    } else if (kind == "hangar") {
      parking.type = "HANGAR";
    } else if (kind == "tie-down" || kind == "tie_down") {
      parking.type = "TIE-DOWN";
    }
    parking.radius = RadiusForAircraftClasses(t[5]);
  }
  m_current->parking.push_back(std::move(parking));
  m_lastWasTypedStart = typed;
  NotePosition(lat, lon);
}

void AptReader::ApproachFrequency(const std::vector<std::string_view>& t, std::int64_t n,
                                  bool tenKhzSteps) {
  // Row 55 gives the frequency in units of 10 kHz (12370 for 123.70 MHz), row 1055 in kHz.
  const auto value = t.size() >= 2 ? ParseNumber(t[1]) : std::nullopt;
  const double khz = value ? *value * (tenKhzSteps ? 10.0 : 1.0) : 0.0;
  if (!value || *value != std::floor(*value) || !(khz > 0.0) || !(khz < 1e6)) {
    Skip(n, "approach frequency row whose frequency \"" +
                std::string(t.size() >= 2 ? t[1] : std::string_view()) +
                "\" is not a whole positive number");
    return;
  }
  AddApproachFrequency(*m_current, RadioFrequency{static_cast<std::int32_t>(khz), tenKhzSteps});
}

void AptReader::Metadata(std::string_view line, const std::vector<std::string_view>& t,
                         std::int64_t n) {
  if (t.size() < 3) {
    return;
  }
  const std::string key = AsciiLower(t[1]);
  const std::string_view value = RestFrom(line, t, 2);
  if (key == "datum_lat" || key == "datum_lon") {
    const bool lat = key == "datum_lat";
    auto number = ReadNumberField(value, key, lat ? kLatitudeDegrees : kLongitudeDegrees);
    if (!number.value) {
      Skip(n, number.problem);
    }
    (lat ? m_datumLat : m_datumLon) = number.value;
  } else if (key == "country") {
    m_current->countryName = Text(value);
  } else if (key == "icao_code") {
    const std::string icao = Text(value);
    if (!icao.empty() && icao != m_current->code) {
      m_current->otherCodes.push_back(m_current->code);
      m_current->code = icao;
    }
  }
}

void AptReader::Close() {
  if (!m_current) {
    return;
  }
  Airport airport = std::move(*m_current);
  m_current.reset();
  if (ValidPosition(m_datumLat, m_datumLon)) {
    airport.latitude = m_datumLat;
    airport.longitude = m_datumLon;
  } else if (m_firstPosition) {
    airport.latitude = m_firstPosition->lat;
    airport.longitude = m_firstPosition->lon;
  }
  m_airports.push_back(std::move(airport));
}

}  // namespace

std::vector<Airport> ReadAptDat(const std::filesystem::path& path, Diagnostics& diagnostics,
                                std::ostream* progress) {
  InputFile input(path);
  return ReadAptDat(input, diagnostics, progress);
}

std::vector<Airport> ReadAptDat(InputFile& input, Diagnostics& diagnostics,
                                std::ostream* progress) {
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
  const auto tokens = SplitBlanks(line);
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
  AptReader reader(path, diagnostics);
  ProgressLine progressLine(input.sizeOnDisk() >= kProgressThreshold ? progress : nullptr,
                            "Reading " + PathText(path.filename()));
  std::int64_t count = 0;
  bool ended = false;
  while (input.ReadLine(line)) {
    if ((++count & 0xFFFF) == 0) {
      progressLine.Update(input.fraction());
    }
    reader.Row(line, input.lineNumber());
    NoteEndRow(line, ended);
  }
  if (!ended) {
    throw ImportError(DescribeLine(path, input.lineNumber()) +
                      ": the file ends after this line without its closing \"99\" row; it is "
                      "incomplete (cut off?)");
  }
  reader.Close();
  progressLine.Finish();
  return reader.Take();
}

}  // namespace quorvel::import
