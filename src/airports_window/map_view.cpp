// SPDX-License-Identifier: GPL-2.0-or-later
// MapView's projection and the limits of its zoom and middle.
#include "airports_window/map_view.h"

#include <QTransform>
#include <algorithm>
#include <cmath>

namespace quorvel::airports {

// The smaller of the two fits, so that the whole 360 by 180 degree world fits at zoom 1: a 720 by
// 180 view gives min(2, 1) = 1 pixel per degree. A view without size gives 0, which the callers
// below catch with !(scale > 0).
double MapView::BaseScale() const {
  return std::min(m_size.width() / kWorld.width(), m_size.height() / kWorld.height());
}

double MapView::Scale() const {
  return BaseScale() * m_zoom;
}

QPointF MapView::ToWidget(double latitude, double longitude) const {
  const double scale = Scale();
  // The y term is subtracted because latitude grows north while widget y grows downward.
  return {m_size.width() / 2 + (longitude - m_centre.longitude) * scale,
          m_size.height() / 2 - (latitude - m_centre.latitude) * scale};
}

MapPoint MapView::ToMap(QPointF widgetPos) const {
  const double scale = Scale();
  // Written as !(scale > 0) so that a NaN scale is caught as well as zero.
  if (!(scale > 0)) {
    return m_centre;
  }
  return {m_centre.latitude - (widgetPos.y() - m_size.height() / 2) / scale,
          m_centre.longitude + (widgetPos.x() - m_size.width() / 2) / scale};
}

QTransform MapView::WorldToWidget() const {
  const double scale = Scale();
  // The same mapping as ToWidget as a matrix: x' = scale * longitude + dx and y' = -scale *
  // latitude + dy, with the offsets moving the centre to the middle of the view.
  return {scale,
          0,
          0,
          -scale,
          m_size.width() / 2 - m_centre.longitude * scale,
          m_size.height() / 2 + m_centre.latitude * scale};
}

QRectF MapView::VisibleWorld() const {
  const double scale = Scale();
  if (!(scale > 0)) {
    return {};
  }
  const double halfWidth = m_size.width() / 2 / scale;
  const double halfHeight = m_size.height() / 2 / scale;
  return {m_centre.longitude - halfWidth, m_centre.latitude - halfHeight, 2 * halfWidth,
          2 * halfHeight};
}

bool MapView::SetView(double zoom, double latitude, double longitude) {
  if (!std::isfinite(zoom) || !std::isfinite(latitude) || !std::isfinite(longitude)) {
    return false;
  }
  zoom = std::clamp(zoom, 1.0, kMaxZoom);
  // In the whole-world view an edge of the world lies half the world from the middle; at `zoom`
  // the same distance in pixels is half the world divided by the zoom, in degrees.
  const auto keep = [zoom](double middle, double worldHalf) {
    // Zoom 2 and a 180 degree half width give reach 90, so the longitude of the middle is held
    // within -90..90; at zoom 1 reach is 0, which pins the middle at 0.
    const double reach = worldHalf - worldHalf / zoom;
    return std::clamp(middle, -reach, reach);
  };
  latitude = keep(latitude, kWorld.height() / 2);
  longitude = keep(longitude, kWorld.width() / 2);
  // Compared after clamping, so a request that clamps to the present view reports no change.
  if (zoom == m_zoom && latitude == m_centre.latitude && longitude == m_centre.longitude) {
    return false;
  }
  m_zoom = zoom;
  m_centre = {latitude, longitude};
  return true;
}

bool MapView::ZoomAbout(double factor, QPointF anchor) {
  // The new middle is chosen so that `fixed` lands back under `anchor` at the new scale; SetView
  // may still clamp that middle.
  const MapPoint fixed = ToMap(anchor);
  // Clamped here as well, so that the scale used for the middle is the one SetView keeps.
  const double zoom = std::clamp(m_zoom * factor, 1.0, kMaxZoom);
  const double scale = BaseScale() * zoom;
  if (!(scale > 0)) {
    return false;
  }
  return SetView(zoom, fixed.latitude + (anchor.y() - m_size.height() / 2) / scale,
                 fixed.longitude - (anchor.x() - m_size.width() / 2) / scale);
}

bool MapView::PanBy(QPointF pixels) {
  const double scale = Scale();
  if (!(scale > 0)) {
    return false;
  }
  // Dragging right (positive x) moves the middle west; dragging down moves it north.
  return SetView(m_zoom, m_centre.latitude + pixels.y() / scale,
                 m_centre.longitude - pixels.x() / scale);
}

bool MapView::Fit(const QRectF& box, double margin) {
  const double base = BaseScale();
  double zoom = kMaxZoom;
  // A box of a single point, or one without width or height, zooms all the way in. Otherwise, with
  // a 10 by 5 degree box, base 2 and a 720 by 360 view: min(720 / 20, 360 / 10) = 36, and with
  // margin 1.05 that gives about 34.3.
  if (box.width() > 0 && box.height() > 0 && base > 0) {
    zoom =
        std::min(m_size.width() / (box.width() * base), m_size.height() / (box.height() * base)) /
        margin;
  }
  const QPointF middle = box.center();
  // The remainder brings a middle beyond a date line back into -180..180: a box centred at 190 is
  // shown at -170.
  return SetView(zoom, middle.y(), std::remainder(middle.x(), 360.0));
}

}  // namespace quorvel::airports
