// SPDX-License-Identifier: GPL-2.0-or-later
// Finds the area around a position: a grid of 10-degree cells names the rings whose bounding box
// reaches into each cell, and an even-odd test over an area's rings decides.
#include "import/borders/country_borders.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "import/borders/border_table.h"

namespace quorvel::importer {
namespace {

constexpr double kCellUnits = 10.0 * kBorderUnitsPerDegree;
constexpr int kColumns = 36;  // from 180 W eastwards
constexpr int kRows = 18;     // from 90 S northwards

int Column(double longitudeUnits) {
  const int column = static_cast<int>(std::floor(longitudeUnits / kCellUnits)) + kColumns / 2;
  return std::clamp(column, 0, kColumns - 1);
}

int Row(double latitudeUnits) {
  const int row = static_cast<int>(std::floor(latitudeUnits / kCellUnits)) + kRows / 2;
  return std::clamp(row, 0, kRows - 1);
}

struct RingBox {
  std::int32_t west = 0, south = 0, east = 0, north = 0;
  std::uint32_t area = 0;

  bool Holds(double longitude, double latitude) const {
    return longitude >= west && longitude <= east && latitude >= south && latitude <= north;
  }
};

class BorderIndex {
 public:
  explicit BorderIndex(BorderTable table) : m_table(table) {
    m_boxes.resize(table.rings.size());
    for (std::uint32_t area = 0; area < table.areas.size(); ++area) {
      const BorderArea& each = table.areas[area];
      for (std::uint32_t ring = each.firstRing; ring < each.firstRing + each.ringCount; ++ring) {
        m_boxes[ring] = Box(table.rings[ring], area);
      }
    }
    // Counted first, then filled, so that the cells share one block without spare capacity.
    std::vector<std::uint32_t> counts(kColumns * kRows, 0);
    ForEachCell([&](int cell, std::uint32_t) { ++counts[cell]; });
    m_cellStart.assign(counts.size() + 1, 0);
    for (std::size_t cell = 0; cell < counts.size(); ++cell) {
      m_cellStart[cell + 1] = m_cellStart[cell] + counts[cell];
    }
    m_cellRings.resize(m_cellStart.back());
    std::vector<std::uint32_t> next(m_cellStart.begin(), m_cellStart.end() - 1);
    // Rings in table order, so that an area's rings follow each other in every cell.
    ForEachCell([&](int cell, std::uint32_t ring) { m_cellRings[next[cell]++] = ring; });
  }

  std::string_view CountryAt(double latitude, double longitude) const {
    const double x = longitude * kBorderUnitsPerDegree;
    const double y = latitude * kBorderUnitsPerDegree;
    const int cell = Row(y) * kColumns + Column(x);
    // The rings of one area come together; the point is in the area when an odd number of them
    // hold it (an outline and a hole in it cancel), whichever polygon of the area they belong to.
    bool inside = false;
    std::uint32_t area = 0;
    for (std::uint32_t i = m_cellStart[cell]; i < m_cellStart[cell + 1]; ++i) {
      const RingBox& box = m_boxes[m_cellRings[i]];
      if (box.area != area) {
        if (inside) {
          break;
        }
        area = box.area;
      }
      if (box.Holds(x, y) && RingHolds(m_table.rings[m_cellRings[i]], x, y)) {
        inside = !inside;
      }
    }
    return inside ? m_table.areas[area].country : std::string_view();
  }

  std::size_t Memory() const {
    return m_table.points.size_bytes() + m_table.rings.size_bytes() + m_table.areas.size_bytes() +
           m_boxes.capacity() * sizeof(RingBox) +
           (m_cellStart.capacity() + m_cellRings.capacity()) * sizeof(std::uint32_t);
  }

 private:
  RingBox Box(const BorderRing& ring, std::uint32_t area) const {
    constexpr auto kMost = std::numeric_limits<std::int32_t>::max();
    constexpr auto kLeast = std::numeric_limits<std::int32_t>::min();
    RingBox box{kMost, kMost, kLeast, kLeast, area};
    for (const BorderPoint& point : m_table.points.subspan(ring.firstPoint, ring.pointCount)) {
      box.west = std::min(box.west, point.longitude);
      box.east = std::max(box.east, point.longitude);
      box.south = std::min(box.south, point.latitude);
      box.north = std::max(box.north, point.latitude);
    }
    return box;
  }

  template <typename Visit>
  void ForEachCell(Visit visit) const {
    for (std::uint32_t ring = 0; ring < m_boxes.size(); ++ring) {
      const RingBox& box = m_boxes[ring];
      for (int row = Row(box.south); row <= Row(box.north); ++row) {
        for (int column = Column(box.west); column <= Column(box.east); ++column) {
          visit(row * kColumns + column, ring);
        }
      }
    }
  }

  // Even-odd: a ray from the point eastwards crosses the ring's edges an odd number of times
  // when the point is inside.
  bool RingHolds(const BorderRing& ring, double x, double y) const {
    const auto points = m_table.points.subspan(ring.firstPoint, ring.pointCount);
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const double xi = points[i].longitude, yi = points[i].latitude;
      const double xj = points[j].longitude, yj = points[j].latitude;
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) {
        inside = !inside;
      }
    }
    return inside;
  }

  BorderTable m_table;
  std::vector<RingBox> m_boxes;            // one per ring
  std::vector<std::uint32_t> m_cellStart;  // where each cell's rings begin in m_cellRings
  std::vector<std::uint32_t> m_cellRings;
};

const BorderIndex& Index() {
  static const BorderIndex index(CountryBorderTable());
  return index;
}

}  // namespace

std::string_view CountryAtPosition(double latitude, double longitude) {
  // Also false for NaN.
  if (!(latitude >= -90.0 && latitude <= 90.0 && longitude >= -180.0 && longitude <= 180.0)) {
    return {};
  }
  return Index().CountryAt(latitude, longitude);
}

std::size_t CountryBordersMemory() {
  return Index().Memory();
}

}  // namespace quorvel::importer
