// SPDX-License-Identifier: GPL-2.0-or-later
// The land borders as the build writes them from country-coder's borders.json: areas, their rings
// and the rings' points, in the layout of the generated table.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace quorvel::importer {

// The file gives positions with at most five decimals of a degree (about a metre), so whole
// hundred-thousandths keep every point exactly in half the space of two doubles.
inline constexpr double kBorderUnitsPerDegree = 100000.0;

constexpr std::int32_t ToBorderUnits(double degrees) {
  return static_cast<std::int32_t>(degrees * kBorderUnitsPerDegree + (degrees < 0 ? -0.5 : 0.5));
}

struct BorderPoint {
  std::int32_t longitude = 0;  // hundred-thousandths of a degree, east positive
  std::int32_t latitude = 0;   // north positive
};

// A closed ring of points: an outline or a hole, told apart only by how rings nest.
struct BorderRing {
  std::uint32_t firstPoint = 0;
  std::uint32_t pointCount = 0;
};

// One area of the file (England, Alaska, the Canary Islands) under the ISO 3166-1 alpha-2 code
// of the territory it lies in, with its rings.
struct BorderArea {
  std::string_view country;
  std::uint32_t firstRing = 0;
  std::uint32_t ringCount = 0;
};

struct BorderTable {
  std::span<const BorderPoint> points;
  std::span<const BorderRing> rings;
  std::span<const BorderArea> areas;
};

// The generated table (cmake/CountryBorders.cmake); Antarctica and areas without an ISO 3166-1
// country are not in it.
BorderTable CountryBorderTable();

}  // namespace quorvel::importer
