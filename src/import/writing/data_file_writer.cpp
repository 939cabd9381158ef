// SPDX-License-Identifier: GPL-2.0-or-later
// The import's airports as records: their numbers as text, the lines from the data library.
#include "import/writing/data_file_writer.h"

#include <algorithm>
#include <numeric>
#include <ostream>
#include <string>

#include "airport_data/elevation.h"
#include "airport_data/position_text.h"
#include "airport_data/record_format.h"
#include "import/base/number_field.h"
#include "import/writing/writable.h"

namespace quorvel::importer {
namespace {

std::string OptionalWhole(const std::optional<double>& value) {
  return value ? WholeNumber(*value) : std::string();
}

void AppendHeader(std::string& out, const Airport& airport, int elevationMetres) {
  const std::string latitude = FormatLatitude(airport.latitude.value_or(0.0));
  const std::string longitude = FormatLongitude(airport.longitude.value_or(0.0));
  const std::string elevation = std::to_string(elevationMetres);
  const std::string approaches = std::to_string(airport.approachFrequencies);
  AppendHeaderLine(out,
                   HeaderRecord{airport.code, latitude, longitude, elevation, airport.airspaceClass,
                                approaches, airport.name, airport.countryName});
}

void AppendRunway(std::string& out, const Runway& runway) {
  const std::string length = OptionalWhole(runway.lengthFt);
  const std::string width = OptionalWhole(runway.widthFt);
  AppendRunwayLine(out, RunwayRecord{runway.ident, length, width, runway.surface});
}

void AppendParking(std::string& out, const Parking& parking) {
  const std::string radius =
      parking.radiusMetres ? ParkingRadiusText(*parking.radiusMetres) : std::string();
  AppendParkingLine(out, ParkingRecord{parking.name, radius, parking.type});
}

// Puts the airport at order[k] at k for every k, in place: each record is moved once along the
// cycles of the order, which is used up. A second list of the records would be as large again.
void MoveIntoOrder(std::vector<Airport>& airports, std::vector<std::size_t>& order) {
  for (std::size_t start = 0; start < order.size(); ++start) {
    if (order[start] == start) {
      continue;  // in its place already, or moved there along an earlier cycle
    }
    Airport held = std::move(airports[start]);
    std::size_t to = start;
    while (order[to] != start) {
      const std::size_t from = order[to];
      airports[to] = std::move(airports[from]);
      order[to] = to;
      to = from;
    }
    airports[to] = std::move(held);
    order[to] = to;
  }
}

}  // namespace

std::string HeaderLine(const Airport& airport, int elevationMetres) {
  std::string line;
  AppendHeader(line, airport, elevationMetres);
  return line;
}

std::string RunwayLine(const Runway& runway) {
  std::string line;
  AppendRunway(line, runway);
  return line;
}

std::string ParkingLine(const Parking& parking) {
  std::string line;
  AppendParking(line, parking);
  return line;
}

std::vector<Airport> PrepareForWriting(std::vector<Airport> airports, Diagnostics& diagnostics) {
  KeepAirports(airports, [&diagnostics](const Airport& airport, std::size_t) {
    return MayBeWritten(airport, diagnostics);
  });
  // Sorted as indices and moved into place once: an airport record is large, and a sort that
  // moves records moves each of them many times.
  std::vector<std::size_t> order(airports.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&airports](std::size_t a, std::size_t b) {
    const Airport& left = airports[a];
    const Airport& right = airports[b];
    if (const int codes = left.code.compare(right.code); codes != 0) {
      return codes < 0;
    }
    return left.ident < right.ident;
  });
  MoveIntoOrder(airports, order);
  return airports;
}

WriteCounts WriteRecords(std::ostream& out, const std::vector<Airport>& airports) {
  WriteCounts counts;
  // Lines are written into one buffer and handed to the stream in large pieces: hundreds of
  // thousands of short lines, each a string of its own or each through the stream, cost more
  // than their formatting.
  constexpr std::size_t kPiece = std::size_t{1} << 16;
  std::string pending;
  pending.reserve(2 * kPiece);
  for (const auto& airport : airports) {
    const auto metres = ElevationMetresFromFeet(airport.elevationFt.value_or(0.0));
    AppendHeader(pending, airport, metres.value_or(0));
    pending += kLineEnd;
    pending += kOpeningLine;
    pending += kLineEnd;
    for (const auto& runway : airport.runways) {
      AppendRunway(pending, runway);
      pending += kLineEnd;
      ++counts.runways;
    }
    for (const auto& parking : airport.parking) {
      AppendParking(pending, parking);
      pending += kLineEnd;
      ++counts.parking;
    }
    pending += kClosingLine;
    pending += kLineEnd;
    ++counts.airports;
    if (pending.size() >= kPiece) {
      out.write(pending.data(), static_cast<std::streamsize>(pending.size()));
      pending.clear();
    }
  }
  out.write(pending.data(), static_cast<std::streamsize>(pending.size()));
  return counts;
}

}  // namespace quorvel::importer
