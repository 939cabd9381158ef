// SPDX-License-Identifier: GPL-2.0-or-later
// The lines of a shape table, and the same lines laid out on the flat map, with the land test.
#include "world_land/world_land.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quorvel::world {

namespace {

constexpr double kTurn = 360;
constexpr double kHalfTurn = 180;
constexpr std::array<double, 3> kCopyShifts{-kTurn, 0.0, kTurn};

// Whether an eastward ray from (x, y) crosses the edge from a to b. An edge counts where one end
// lies north of the ray and the other not, so that a vertex on the ray counts once.
bool RayCrosses(const FlatPoint& a, const FlatPoint& b, double x, double y) {
  if ((a.latitude > y) == (b.latitude > y)) {
    return false;
  }
  const double crossX =
      a.longitude + (y - a.latitude) * (b.longitude - a.longitude) / (b.latitude - a.latitude);
  return crossX > x;
}

}  // namespace

std::span<const GridPoint> ShapeTable::Line(std::size_t index) const {
  const std::size_t begin = index == 0 ? 0 : m_ends[index - 1];
  return m_points.subspan(begin, m_ends[index] - begin);
}

FlatShapes::FlatShapes(const ShapeTable& table, Kind kind) {
  m_lines.reserve(table.lineCount());
  for (std::size_t i = 0; i < table.lineCount(); ++i) {
    const std::span<const GridPoint> line = table.Line(i);
    FlatLine flat;
    flat.points.reserve(line.size() + 2);
    // A step of more than half a turn is the short way across the date line.
    double shift = 0;
    double previous = 0;
    for (const GridPoint& point : line) {
      const double longitude = table.Longitude(point);
      if (!flat.points.empty()) {
        if (longitude - previous > kHalfTurn) {
          shift -= kTurn;
        } else if (previous - longitude > kHalfTurn) {
          shift += kTurn;
        }
      }
      previous = longitude;
      flat.points.push_back({longitude + shift, table.Latitude(point)});
    }
    // A ring along one parallel bounds nothing; closed along a pole, it would cut a sliver out of
    // the land beside it.
    if (kind == Kind::Rings &&
        std::all_of(flat.points.begin(), flat.points.end(), [&](const FlatPoint& point) {
          return point.latitude == flat.points.front().latitude;
        })) {
      continue;
    }
    if (kind == Kind::Rings && shift != 0 && !flat.points.empty()) {
      // The ring ends a turn from where it started: it goes round a pole, the one on its side of
      // the equator. Closed along that pole's edge of the map, it holds the pole.
      double latitudes = 0;
      for (const FlatPoint& point : flat.points) {
        latitudes += point.latitude;
      }
      const double pole = latitudes > 0 ? 90 : -90;
      const FlatPoint first = flat.points.front();
      flat.points.push_back({flat.points.back().longitude, pole});
      flat.points.push_back({first.longitude, pole});
      flat.points.push_back(first);
    }
    const auto [west, east] = std::minmax_element(
        flat.points.begin(), flat.points.end(),
        [](const FlatPoint& a, const FlatPoint& b) { return a.longitude < b.longitude; });
    const auto [south, north] = std::minmax_element(
        flat.points.begin(), flat.points.end(),
        [](const FlatPoint& a, const FlatPoint& b) { return a.latitude < b.latitude; });
    if (west != flat.points.end()) {
      flat.west = west->longitude;
      flat.east = east->longitude;
      flat.south = south->latitude;
      flat.north = north->latitude;
    }
    m_lines.push_back(std::move(flat));
  }
}

bool FlatShapes::Contains(double latitude, double longitude) const {
  bool inside = false;
  for (const FlatLine& ring : m_lines) {
    if (latitude < ring.south || latitude > ring.north) {
      continue;
    }
    // The ring's copies a turn east and west stand for the position a turn west and east.
    for (const double shift : kCopyShifts) {
      const double x = longitude + shift;
      if (x > ring.east) {
        continue;
      }
      for (std::size_t j = 1; j < ring.points.size(); ++j) {
        if (RayCrosses(ring.points[j - 1], ring.points[j], x, latitude)) {
          inside = !inside;
        }
      }
    }
  }
  return inside;
}

}  // namespace quorvel::world
