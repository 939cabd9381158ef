// SPDX-License-Identifier: GPL-2.0-or-later
// MapLand: the land and the borders between countries that the airports map draws under its
// dots, as painter paths in degrees, and the part of them that a view needs.
#pragma once

#include <QPainterPath>
#include <QRectF>
#include <vector>

namespace quorvel::airports {

// Built once from the tables of world_land and shared by every map: paths in degrees (x
// longitude, y latitude), one per ring or border line, each with its box, so that a view takes
// only what it shows. A ring across the date line has a copy a turn the other way as well; cut
// to the world, the two fill both ends of the map.
class MapLand {
 public:
  // From this many logical pixels per degree the 1:50m land is drawn; below, the 1:110m land,
  // which looks the same there and has a twelfth of the points.
  static constexpr double kFineFrom = 4;

  static const MapLand& Shared();

  // The land meeting `visible` (degrees), at the detail `pixelsPerDegree` calls for. It is
  // filled odd-even: inside an odd number of rings is land.
  QPainterPath Land(const QRectF& visible, double pixelsPerDegree) const;
  // The borders meeting `visible`, as lines.
  QPainterPath Borders(const QRectF& visible) const;

 public:
  // A ring or line, or its copy a turn east or west, with its box.
  struct Piece {
    QPainterPath path;
    QRectF bounds;
  };

 private:
  MapLand();
  static QPainterPath Join(const std::vector<Piece>& pieces, const QRectF& visible);

  std::vector<Piece> m_fineLand;
  std::vector<Piece> m_coarseLand;
  std::vector<Piece> m_borders;
};

}  // namespace quorvel::airports
