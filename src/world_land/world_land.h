// SPDX-License-Identifier: GPL-2.0-or-later
// The land of the world and the borders between its countries (Natural Earth, through the npm
// package world-atlas in third_party/), compiled in as tables of positions, and the land test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorvel::world {

// A position as the tables hold it: whole steps of a grid laid over the world, x eastward from
// the west edge and y northward from the south edge, as world-atlas quantizes its positions.
struct GridPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;

  friend bool operator==(const GridPoint&, const GridPoint&) = default;
};

// What one grid step is in degrees, and where step 0 lies.
struct Grid {
  double longitudeStep = 0;
  double latitudeStep = 0;
  double westLongitude = 0;
  double southLatitude = 0;
};

// Lines of positions, end to end in one table: a ring (first position again at its end) or an
// open line. Line i runs up to, not including, position ends[i], starting where line i-1 ends.
class ShapeTable {
 public:
  constexpr ShapeTable(std::span<const GridPoint> points, std::span<const std::uint32_t> ends,
                       Grid grid)
      : m_points(points), m_ends(ends), m_grid(grid) {}

  std::size_t lineCount() const { return m_ends.size(); }
  std::span<const GridPoint> Line(std::size_t index) const;
  // Every position of every line.
  std::span<const GridPoint> points() const { return m_points; }
  const Grid& grid() const { return m_grid; }

  double Longitude(GridPoint point) const {
    return m_grid.westLongitude + point.x * m_grid.longitudeStep;
  }
  double Latitude(GridPoint point) const {
    return m_grid.southLatitude + point.y * m_grid.latitudeStep;
  }

 private:
  std::span<const GridPoint> m_points;
  std::span<const std::uint32_t> m_ends;
  Grid m_grid;
};

// The land at 1:50m, as rings: the coasts of continents and islands, and the shore of the Caspian
// Sea, cut out of Asia. On the flat map (FlatShapes) inside an odd number of rings is on land.
const ShapeTable& Land();
// The land at 1:110m, a twelfth of the positions: views of most of the world look the same with it.
const ShapeTable& CoarseLand();
// The borders between countries at 1:50m, as open lines; the coasts are not among them.
const ShapeTable& Borders();

// A point of the flat map on which the shapes are drawn: x longitude, y latitude, in degrees.
struct FlatPoint {
  double longitude = 0;
  double latitude = 0;
};

// A line of a shape table on the flat map, with the box around it.
struct FlatLine {
  std::vector<FlatPoint> points;
  double west = 0;
  double east = 0;
  double south = 0;
  double north = 0;
};

// The lines of a shape table laid out on the flat map of longitude against latitude. The data
// describes shapes on the sphere: a ring may cross the date line, and Antarctica's goes round the
// south pole. Here each line's longitudes run on without a jump, so that a shape across the date
// line reaches past 180 degrees east or west (drawn once more a turn the other way, cut to the
// world, it fills both ends of the map), and a ring that goes round a pole is closed along that
// pole's edge of the map.
class FlatShapes {
 public:
  enum class Kind { Rings, Lines };

  FlatShapes(const ShapeTable& table, Kind kind);

  const std::vector<FlatLine>& lines() const { return m_lines; }
  // Rings only: whether the position lies inside an odd number of the rings and their copies a
  // turn east and west, that is on land for Land() and CoarseLand().
  bool Contains(double latitude, double longitude) const;

 private:
  std::vector<FlatLine> m_lines;
};

}  // namespace quorvel::world
