// SPDX-License-Identifier: GPL-2.0-or-later
// MapView: which part of the world the airports map shows, where a position is drawn, and how
// zooming and panning move the view, as plain geometry apart from the widget.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QTransform;

namespace quorvel::airports {

// A position in degrees, north and east positive.
struct MapPoint {
  double latitude = 0;
  double longitude = 0;

  friend bool operator==(const MapPoint&, const MapPoint&) = default;
};

// The map is equirectangular: x follows longitude and y latitude, one scale for both, the world
// 360 by 180 degrees fitted into the view at zoom 1 and in its middle. Zoom runs from the whole
// world (1) to kMaxZoom.
//
// Along each axis the edge of the world never comes nearer the middle of the view than in the
// whole-world view: zoomed in, the view shows no more of the field beyond an edge of the world
// than the whole world does, and zooming in about any position of the world keeps that position
// where it is drawn, also near an edge (the view's middle then moves toward that position, which
// never takes it past that limit).
class MapView {
 public:
  static constexpr double kMaxZoom = 500;
  static constexpr QRectF kWorld{-180, -90, 360, 180};

  // The size of the view in logical pixels; what it shows stays where it was.
  void SetSize(QSizeF size) { m_size = size; }
  QSizeF size() const { return m_size; }
  double zoom() const { return m_zoom; }
  // The position at the middle of the view.
  MapPoint centre() const { return m_centre; }

  // Logical pixels per degree.
  double Scale() const;
  QPointF ToWidget(double latitude, double longitude) const;
  // The position drawn at a point of the view (possibly off the world when outside it).
  MapPoint ToMap(QPointF widgetPos) const;
  // From degrees (x longitude, y latitude) to the view's logical pixels.
  QTransform WorldToWidget() const;
  // The part of the world in view, in degrees (x longitude, y latitude, y growing north).
  QRectF VisibleWorld() const;

  // Each returns whether the view changed. The zoom is kept within its limits and the middle
  // within the rule above.
  bool SetView(double zoom, double latitude, double longitude);
  // Zooms by `factor`, keeping the position under `anchor` (a point of the view) where it is.
  bool ZoomAbout(double factor, QPointF anchor);
  // Moves what is shown by `pixels`, as a drag does.
  bool PanBy(QPointF pixels);
  // Zooms in as far as `box` (degrees, x longitude, y latitude) still fits with `margin` to spare
  // (1.05: 5 percent), and puts its middle in the middle of the view.
  bool Fit(const QRectF& box, double margin);
  bool ShowWholeWorld() { return SetView(1, 0, 0); }

 private:
  // Logical pixels per degree at zoom 1.
  double BaseScale() const;

  QSizeF m_size;
  double m_zoom = 1;
  MapPoint m_centre;
};

}  // namespace quorvel::airports
