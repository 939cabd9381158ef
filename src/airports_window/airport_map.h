// SPDX-License-Identifier: GPL-2.0-or-later
// AirportMap: a world map of the airports read, those passing the filters highlighted, with the
// centre's distance band, one marked airport, clicks on dots, zoom and pan.
#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

class QColor;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QPainter;
class QRectF;
class QResizeEvent;
class QTransform;
class QWheelEvent;

namespace quorvel::airports {

// A position in degrees, north and east positive.
struct MapPoint {
  double latitude = 0;
  double longitude = 0;
};

// The pilot's centre and the band of great-circle distances around it, in nautical miles.
// maxNm absent: no outer limit; minNm 0: no inner limit.
struct MapCentre {
  double latitude = 0;
  double longitude = 0;
  double minNm = 0;
  std::optional<double> maxNm;
};

// The map is equirectangular: x follows longitude and y latitude, one scale for both, the world
// 360 by 180 degrees fitted into the widget at zoom 1. Zoom runs from the whole world (1) to
// kMaxZoom. Airports are projected once per change of data or view, not on every paint.
class AirportMap : public QWidget {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(AirportMap)

 public:
  static constexpr double kMaxZoom = 500;
  // How far from a dot, in logical pixels, a click still picks it.
  static constexpr double kClickRadius = 6;

  explicit AirportMap(QWidget* parent = nullptr);
  ~AirportMap() override;

  // Replaces every airport shown; none passes until SetPassing says so, and none is marked.
  void SetAirports(std::vector<MapPoint> points);
  // One flag per airport, 1 for one that passes the filters; airports past the end do not pass.
  void SetPassing(std::vector<std::uint8_t> passing);
  void SetCentre(std::optional<MapCentre> centre);
  // Rings airport `index` and writes `label` beside it; -1 (or any index out of range) clears.
  void MarkAirport(int index, const QString& label);
  // Zooms and pans so that the circle of `radiusNm` around the position fills the view, and
  // again on a resize until the view is moved.
  void ShowArea(double latitude, double longitude, double radiusNm);
  // Back to the whole world.
  void ResetView();

  // Where a position is drawn, in logical widget coordinates.
  QPointF ToWidget(double latitude, double longitude) const;
  // The position drawn at a widget point (possibly off the world when outside it).
  MapPoint ToMap(QPointF widgetPos) const;
  // The airport a click at `widgetPos` picks: the nearest dot within kClickRadius, a passing one
  // before any that does not pass.
  std::optional<int> AirportAt(QPointF widgetPos) const;

  double zoom() const { return m_zoom; }
  // The position at the middle of the view.
  MapPoint viewCentre() const { return {m_viewLatitude, m_viewLongitude}; }
  int airportCount() const { return static_cast<int>(m_points.size()); }
  int markedAirport() const { return m_markedIndex; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void AirportClicked(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The band in degrees (x longitude, y latitude): its area cut to the world, and its rings as
  // lines whose longitudes are unwrapped so that no segment jumps across the date line.
  struct BandGeometry {
    QPainterPath area;
    QList<QPolygonF> rings;
  };

  struct ShownArea {
    double latitude = 0;
    double longitude = 0;
    double radiusNm = 0;
  };

  void FitArea(const ShownArea& area);
  double Scale() const;
  QTransform WorldToWidget() const;
  // Sets zoom and view centre, kept within the limits and the world, and redraws.
  void SetView(double zoom, double latitude, double longitude);
  // Zooms by `factor`, keeping the map point under `anchor` where it is.
  void ZoomAbout(double factor, QPointF anchor);
  void PanBy(QPointF pixels);
  bool IsPassing(std::size_t index) const;
  void InvalidateProjection();
  void Project() const;
  void UpdateDescription();
  void PaintBandRings(QPainter& painter, const QColor& colour, const QRectF& world) const;
  void PaintMark(QPainter& painter) const;

  std::vector<MapPoint> m_points;
  std::vector<std::uint8_t> m_passing;
  std::optional<MapCentre> m_centre;
  BandGeometry m_band;
  int m_markedIndex = -1;
  QString m_markedLabel;

  std::optional<ShownArea> m_shownArea;
  double m_zoom = 1;
  double m_viewLatitude = 0;
  double m_viewLongitude = 0;

  // Widget coordinates of what is in view, rebuilt when data or view change.
  mutable bool m_projected = false;
  mutable QList<QRectF> m_otherDots;
  // Top left corners of the passing airports' dot sprites.
  mutable QList<QPointF> m_passingDots;
  mutable QPainterPath m_bandArea;
  mutable QList<QPolygonF> m_bandRings;

  bool m_leftPressed = false;
  bool m_dragging = false;
  QPointF m_pressPos;
  QPointF m_lastPos;
};

}  // namespace quorvel::airports
