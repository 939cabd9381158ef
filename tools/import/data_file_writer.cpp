// SPDX-License-Identifier: GPL-2.0-or-later
// Positions and numbers formatted for the data file; the lines themselves come from the library.
#include "import/data_file_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "airport_data/elevation.h"
#include "airport_data/record_format.h"
#include "import/geo.h"
#include "import/number_field.h"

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

std::string HeaderLine(const Airport& airport, int elevationMetres) {
  return WriteHeaderLine(HeaderRecord{airport.code, FormatLatitude(airport.latitude.value_or(0.0)),
                                      FormatLongitude(airport.longitude.value_or(0.0)),
                                      std::to_string(elevationMetres), airport.airspaceClass,
                                      std::to_string(airport.approachFrequencies), airport.name,
                                      airport.countryName});
}

std::string RunwayLine(const Runway& runway) {
  return WriteRunwayLine(RunwayRecord{runway.ident, OptionalWhole(runway.lengthFt),
                                      OptionalWhole(runway.widthFt), runway.surface});
}

std::string ParkingLine(const Parking& parking) {
  return WriteParkingLine(ParkingRecord{parking.name, parking.radius, parking.type});
}

std::vector<Airport> PrepareForWriting(std::vector<Airport> airports, Diagnostics& diagnostics) {
  // Sorted as indices and moved into place once: an airport record is large, and a sort that
  // moves records moves each of them many times.
  std::vector<std::size_t> order;
  order.reserve(airports.size());
  for (std::size_t i = 0; i < airports.size(); ++i) {
    const Airport& airport = airports[i];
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
    if (!ElevationMetresFromFeet(*airport.elevationFt)) {
      diagnostics.LeaveOut(airport.sourceFile, airport.sourceLine,
                           "airport \"" + airport.code + "\" has an elevation of " +
                               WholeNumber(*airport.elevationFt) +
                               " ft, beyond what the program can show");
      continue;
    }
    order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(), [&airports](std::size_t a, std::size_t b) {
    const Airport& left = airports[a];
    const Airport& right = airports[b];
    if (const int codes = left.code.compare(right.code); codes != 0) {
      return codes < 0;
    }
    return left.ident < right.ident;
  });
  std::vector<Airport> ready;
  ready.reserve(order.size());
  for (const std::size_t i : order) {
    ready.push_back(std::move(airports[i]));
  }
  return ready;
}

WriteCounts WriteRecords(std::ostream& out, const std::vector<Airport>& airports) {
  WriteCounts counts;
  // Lines are gathered and handed to the stream in large pieces: hundreds of thousands of short
  // lines each through the stream cost more than the formatting.
  constexpr std::size_t kPiece = std::size_t{1} << 16;
  std::string pending;
  pending.reserve(kPiece + 1024);
  const auto emit = [&out, &pending](std::string_view line) {
    pending.append(line);
    pending.append(kLineEnd);
    if (pending.size() >= kPiece) {
      out.write(pending.data(), static_cast<std::streamsize>(pending.size()));
      pending.clear();
    }
  };
  for (const auto& airport : airports) {
    const auto metres = ElevationMetresFromFeet(airport.elevationFt.value_or(0.0));
    emit(HeaderLine(airport, metres.value_or(0)));
    emit(kOpeningLine);
    for (const auto& runway : airport.runways) {
      emit(RunwayLine(runway));
      ++counts.runways;
    }
    for (const auto& parking : airport.parking) {
      emit(ParkingLine(parking));
      ++counts.parking;
    }
    emit(kClosingLine);
    ++counts.airports;
  }
  out.write(pending.data(), static_cast<std::streamsize>(pending.size()));
  return counts;
}

}  // namespace quorvel::import
