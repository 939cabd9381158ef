// SPDX-License-Identifier: GPL-2.0-or-later
// Record formatting, with the checks that keep every line readable by the program.
#include "import/data_file_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <stdexcept>

#include "import/geo.h"
#include "import/text_encoding.h"

namespace quorvel::import {
namespace {

std::string FormatAngle(double degrees, char positive, char negative, int degreeDigits) {
  // Hundredths of a minute, rounded once, so that 59.995' carries into the next degree.
  const auto hundredths = static_cast<long long>(RoundHalfEven(std::fabs(degrees) * 6000.0));
  const long long whole = hundredths / 6000;
  const long long minuteHundredths = hundredths % 6000;
  const char hemisphere = (degrees < 0 && hundredths != 0) ? negative : positive;
  char text[32];
  std::snprintf(text, sizeof text, "%c%0*lld %02lld.%02lld", hemisphere, degreeDigits, whole,
                minuteHundredths / 100, minuteHundredths % 100);
  return text;
}

std::string Field(std::string_view text) {
  return CleanField(text);
}

std::string OptionalWhole(const std::optional<double>& value) {
  return value ? WholeNumber(*value) : std::string();
}

}  // namespace

std::string FormatLatitude(double degrees) {
  return FormatAngle(degrees, 'N', 'S', 2);
}
std::string FormatLongitude(double degrees) {
  return FormatAngle(degrees, 'E', 'W', 3);
}

std::optional<int> ElevationMetres(double feet) {
  const double metres = RoundHalfEven(feet * kMetresPerFoot);
  if (!(std::fabs(metres) <= kMaxElevationMetres)) {
    return std::nullopt;
  }
  return static_cast<int>(metres);
}

std::string HeaderLine(const Airport& airport, int elevationMetres) {
  std::string line = Field(airport.code);
  line += ',' + FormatLatitude(airport.latitude.value_or(0.0));
  line += ',' + FormatLongitude(airport.longitude.value_or(0.0));
  line += ',' + std::to_string(elevationMetres);
  line += ',' + Field(airport.airspaceClass);
  line += ',' + std::to_string(airport.approachFrequencies);
  line += ',' + Field(airport.name);
  line += ',' + Field(airport.countryName);
  return line;
}

std::string RunwayLine(const Runway& runway) {
  const std::string ident = Field(runway.ident);
  std::string line = ident.empty() ? std::string("RUNWAY") : "RUNWAY " + ident;
  line += ',' + OptionalWhole(runway.lengthFt);
  line += ',' + OptionalWhole(runway.widthFt);
  line += ',' + Field(runway.surface);
  return DefuseWord(line, "PARKING");
}

std::string ParkingLine(const Parking& parking) {
  const std::string name = DefuseWord(Field(parking.name), "RUNWAY");
  std::string line = name.empty() ? std::string("PARKING") : "PARKING " + name;
  line += ',' + DefuseWord(Field(parking.radius), "RUNWAY");
  line += ',' + DefuseWord(Field(parking.type), "RUNWAY");
  return line;
}

std::vector<Airport> PrepareForWriting(std::vector<Airport> airports, Diagnostics& diagnostics) {
  std::vector<Airport> ready;
  ready.reserve(airports.size());
  for (auto& airport : airports) {
    if (!airport.latitude || !airport.longitude) {
      diagnostics.LeaveOut(airport.sourceFile, airport.sourceLine,
                           "airport \"" + airport.code +
                               "\" has no position (no runway, helipad, start location or datum)");
      continue;
    }
    if (!airport.elevationFt) {
      diagnostics.LeaveOut(airport.sourceFile, airport.sourceLine,
                           "airport \"" + airport.code + "\" has no elevation");
      continue;
    }
    if (!ElevationMetres(*airport.elevationFt)) {
      diagnostics.LeaveOut(airport.sourceFile, airport.sourceLine,
                           "airport \"" + airport.code + "\" has an elevation of " +
                               WholeNumber(*airport.elevationFt) +
                               " ft, beyond what the program can show");
      continue;
    }
    ready.push_back(std::move(airport));
  }
  std::stable_sort(ready.begin(), ready.end(), [](const Airport& a, const Airport& b) {
    if (a.code != b.code) {
      return a.code < b.code;
    }
    return a.ident < b.ident;
  });
  return ready;
}

WriteCounts WriteRecords(std::ostream& out, const std::vector<Airport>& airports) {
  WriteCounts counts;
  const auto emit = [&out](const std::string& line) { out << line << "\r\n"; };
  for (const auto& airport : airports) {
    const auto metres = ElevationMetres(airport.elevationFt.value_or(0.0));
    const std::string header = HeaderLine(airport, metres.value_or(0));
    if (std::count(header.begin(), header.end(), ',') < 7) {
      throw std::logic_error("header line with fewer than 8 fields: " + header);
    }
    emit(header);
    emit("{");
    for (const auto& runway : airport.runways) {
      emit(RunwayLine(runway));
      ++counts.runways;
    }
    for (const auto& parking : airport.parking) {
      emit(ParkingLine(parking));
      ++counts.parking;
    }
    emit("}");
    ++counts.airports;
  }
  return counts;
}

}  // namespace quorvel::import
