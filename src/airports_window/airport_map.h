// SPDX-License-Identifier: GPL-2.0-or-later
// AirportMap: a world map of the airports read over the land, those passing the filters
// highlighted, with the centre's distance band, one marked airport, clicks on dots, zoom and pan.
#pragma once

#include <QList>
#include <QPainterPath>
#include <QPixmap>
#include <QPointF>
#include <QPolygonF>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "airports_window/map_view.h"

class QColor;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QPainter;
class QRectF;
class QResizeEvent;
class QWheelEvent;

namespace quorvel::airports {

// The pilot's centre and the band of great-circle distances around it, in nautical miles.
// maxNm absent: no outer limit; minNm 0: no inner limit.
struct MapCentre {
  double latitude = 0;
  double longitude = 0;
  double minNm = 0;
  std::optional<double> maxNm;
};

// The view follows MapView's rules: the wheel zooms about the position under the pointer, the
// keys about the middle. Airports are projected once per change of data or view, and the land
// under them (MapLand) is drawn once per view into a pixmap, not on every paint: a change of the
// filters repaints the dots alone.
class AirportMap : public QWidget {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(AirportMap)

 public:
  static constexpr double kMaxZoom = MapView::kMaxZoom;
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

  double zoom() const { return m_view.zoom(); }
  // The position at the middle of the view.
  MapPoint viewCentre() const { return m_view.centre(); }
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

  // What the land pixmap was drawn for.
  struct BackdropKey {
    QSize size;
    double pixelRatio = 0;
    double zoom = 0;
    MapPoint centre;
    qint64 palette = 0;
    bool operator==(const BackdropKey&) const = default;
  };

  // The view, at the widget's present size (also before a resize event has told it).
  const MapView& View() const;
  MapView& View();
  void FitArea(const ShownArea& area);
  // Redraws after the view changed, if it did.
  void ViewChanged(bool changed);
  // Zooms by `factor`, keeping the map point under `anchor` where it is.
  void ZoomAbout(double factor, QPointF anchor);
  void PanBy(QPointF pixels);
  bool IsPassing(std::size_t index) const;
  void InvalidateProjection();
  void Project() const;
  void UpdateDescription();
  // The sea, the land, the borders and the graticule of the present view.
  const QPixmap& Backdrop() const;
  void PaintBandRings(QPainter& painter, const QColor& colour, const QRectF& world) const;
  void PaintMark(QPainter& painter) const;

  std::vector<MapPoint> m_points;
  std::vector<std::uint8_t> m_passing;
  std::optional<MapCentre> m_centre;
  BandGeometry m_band;
  int m_markedIndex = -1;
  QString m_markedLabel;

  std::optional<ShownArea> m_shownArea;
  mutable MapView m_view;

  // Widget coordinates of what is in view, rebuilt when data or view change.
  mutable bool m_projected = false;
  mutable QList<QRectF> m_otherDots;
  // Top left corners of the passing airports' dot sprites.
  mutable QList<QPointF> m_passingDots;
  mutable QPainterPath m_bandArea;
  mutable QList<QPolygonF> m_bandRings;
  mutable QPixmap m_backdrop;
  mutable BackdropKey m_backdropKey;

  bool m_leftPressed = false;
  bool m_dragging = false;
  QPointF m_pressPos;
  QPointF m_lastPos;
};

}  // namespace quorvel::airports
