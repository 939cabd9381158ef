// SPDX-License-Identifier: GPL-2.0-or-later
// MapLand's paths, made from the flat shapes of world_land.
#include "airports_window/map_land.h"

#include "world_land/world_land.h"

namespace quorvel::airports {

namespace {

using world::FlatLine;
using world::FlatShapes;

constexpr double kTurn = 360;

QPainterPath PathOf(const FlatLine& line, FlatShapes::Kind kind) {
  QPainterPath path;
  path.reserve(static_cast<int>(line.points.size()));
  path.moveTo(line.points.front().longitude, line.points.front().latitude);
  for (std::size_t i = 1; i < line.points.size(); ++i) {
    path.lineTo(line.points[i].longitude, line.points[i].latitude);
  }
  if (kind == FlatShapes::Kind::Rings) {
    path.closeSubpath();
  }
  return path;
}

// Whether two boxes share a point; unlike QRectF::intersects, also for a box without width or
// height, as that of a border along a parallel or a meridian.
bool Overlap(const QRectF& a, const QRectF& b) {
  return a.right() >= b.left() && a.left() <= b.right() && a.bottom() >= b.top() &&
         a.top() <= b.bottom();
}

std::vector<MapLand::Piece> PiecesOf(const world::ShapeTable& table, FlatShapes::Kind kind) {
  const FlatShapes shapes(table, kind);
  std::vector<MapLand::Piece> pieces;
  pieces.reserve(shapes.lines().size());
  const QRectF world(-kTurn / 2, -90, kTurn, 180);
  for (const FlatLine& line : shapes.lines()) {
    if (line.points.size() < 2) {
      continue;
    }
    const QPainterPath path = PathOf(line, kind);
    const QRectF bounds(QPointF(line.west, line.south), QPointF(line.east, line.north));
    for (const double shift : {0.0, -kTurn, kTurn}) {
      // Only what reaches past the date line needs its copy a turn the other way.
      if (Overlap(bounds.translated(shift, 0), world)) {
        pieces.push_back({path.translated(shift, 0), bounds.translated(shift, 0)});
      }
    }
  }
  return pieces;
}

}  // namespace

MapLand::MapLand()
    : m_fineLand(PiecesOf(world::Land(), FlatShapes::Kind::Rings)),
      m_coarseLand(PiecesOf(world::CoarseLand(), FlatShapes::Kind::Rings)),
      m_borders(PiecesOf(world::Borders(), FlatShapes::Kind::Lines)) {}

const MapLand& MapLand::Shared() {
  static const MapLand kLand;
  return kLand;
}

QPainterPath MapLand::Join(const std::vector<Piece>& pieces, const QRectF& visible) {
  QPainterPath joined;
  joined.setFillRule(Qt::OddEvenFill);
  for (const Piece& piece : pieces) {
    if (Overlap(piece.bounds, visible)) {
      joined.addPath(piece.path);
    }
  }
  return joined;
}

QPainterPath MapLand::Land(const QRectF& visible, double pixelsPerDegree) const {
  return Join(pixelsPerDegree >= kFineFrom ? m_fineLand : m_coarseLand, visible);
}

QPainterPath MapLand::Borders(const QRectF& visible) const {
  return Join(m_borders, visible);
}

}  // namespace quorvel::airports
