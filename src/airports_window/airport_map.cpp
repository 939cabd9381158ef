// SPDX-License-Identifier: GPL-2.0-or-later
// Painting, distance band geometry and mouse and keyboard handling of AirportMap.
#include "airports_window/airport_map.h"

#include <QApplication>
#include <QColor>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QRectF>
#include <QResizeEvent>
#include <QTransform>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "airports_window/map_land.h"

namespace quorvel::airports {

namespace {

using namespace Qt::StringLiterals;

constexpr double kEarthRadiusNm = 3440.065;
// Half the circumference: a circle this wide covers the whole sphere.
constexpr double kHalfCircumferenceNm = std::numbers::pi * kEarthRadiusNm;
constexpr int kRingSteps = 360;
constexpr QRectF kWorld = MapView::kWorld;
constexpr std::array<double, 3> kCopyShifts{-360.0, 0.0, 360.0};

constexpr double kGraticuleStep = 30;
// Dot sizes in logical pixels; at 2 a dot still shows on a dense map at any screen scale.
constexpr double kOtherDotSize = 2;
constexpr int kPassingDotSize = 4;
constexpr double kMarkRadius = 7;
// The land a little toward the text colour from the sea, the borders a little more, so that both
// stay quieter than the graticule and the dim dots in a light palette and in a dark one.
constexpr double kLandShade = 0.08;
constexpr double kBorderShade = 0.2;
constexpr double kCrossArm = 8;

constexpr double kKeyZoomFactor = 1.5;
// One notch of an ordinary mouse wheel (120 eighths of a degree) zooms by this factor.
constexpr double kWheelNotchFactor = 1.25;
constexpr double kKeyPanFraction = 0.125;
// Room left around a circle that ShowArea fits into the view.
constexpr double kShowAreaMargin = 1.05;

double Radians(double degrees) {
  return degrees * std::numbers::pi / 180;
}
double Degrees(double radians) {
  return radians * 180 / std::numbers::pi;
}

// `longitude` shifted by whole turns to lie within 180 degrees of `reference`.
double Unwrapped(double longitude, double reference) {
  return reference + std::remainder(longitude - reference, 360.0);
}

// The circle of `radiusNm` around a position on the sphere, as a closed line in degrees whose
// longitudes are unwrapped: the last point is the first again, shifted by a whole turn when the
// circle goes round a pole. The bearings sit half a step off north and south so that no point
// lands on a pole, where longitude means nothing.
QPolygonF Ring(double latitude, double longitude, double radiusNm) {
  const double lat1 = Radians(latitude);
  const double lon1 = Radians(longitude);
  const double distance = radiusNm / kEarthRadiusNm;
  QPolygonF ring;
  ring.reserve(kRingSteps + 1);
  for (int step = 0; step < kRingSteps; ++step) {
    const double bearing = (step + 0.5) * 2 * std::numbers::pi / kRingSteps;
    const double sinLat2 = std::clamp(std::sin(lat1) * std::cos(distance) +
                                          std::cos(lat1) * std::sin(distance) * std::cos(bearing),
                                      -1.0, 1.0);
    const double lat2 = std::asin(sinLat2);
    const double lon2 = lon1 + std::atan2(std::sin(bearing) * std::sin(distance) * std::cos(lat1),
                                          std::cos(distance) - std::sin(lat1) * sinLat2);
    const double reference = ring.isEmpty() ? 0.0 : ring.last().x();
    ring.append(QPointF(Unwrapped(Degrees(lon2), reference), Degrees(lat2)));
  }
  ring.append(QPointF(Unwrapped(ring.first().x(), ring.last().x()), ring.first().y()));
  return ring;
}

// The spherical cap within `radiusNm` of a position, in degrees, cut to the world.
QPainterPath CapArea(double latitude, double longitude, double radiusNm) {
  QPainterPath world;
  world.addRect(kWorld);
  if (!(radiusNm > 0)) {
    return {};
  }
  if (radiusNm >= kHalfCircumferenceNm) {
    return world;
  }
  QPolygonF shape = Ring(latitude, longitude, radiusNm);
  const double turn = shape.last().x() - shape.first().x();
  bool outside = false;
  if (std::abs(turn) > 180) {
    // The ring goes round the pole the cap holds: westward round the north pole, eastward round
    // the south pole. The area is closed along that pole's edge of the map.
    const double poleLatitude = turn < 0 ? 90 : -90;
    shape.append(QPointF(shape.last().x(), poleLatitude));
    shape.append(QPointF(shape.first().x(), poleLatitude));
  } else {
    // A ring that goes round no pole holds either neither pole or both: then the cap is all but
    // the inside of the ring.
    outside = Radians(90 - latitude) < radiusNm / kEarthRadiusNm;
  }
  // Copies a turn either way bring back what the unwrapped longitudes put beyond the date line.
  QPainterPath copies;
  for (const double shift : kCopyShifts) {
    copies.addPolygon(shape.translated(shift, 0));
    copies.closeSubpath();
  }
  return outside ? world.subtracted(copies) : world.intersected(copies);
}

// The colour `amount` of the way from `from` to `to`. The dim dots get an opaque one, so that
// dense dots do not add up to a darker patch.
QColor Mixed(const QColor& from, const QColor& to, double amount) {
  return QColor::fromRgbF(
      static_cast<float>(from.redF() + (to.redF() - from.redF()) * amount),
      static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * amount),
      static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * amount));
}

// A passing airport's dot: a disc filling a square of kPassingDotSize logical pixels. Drawn with
// its middle on the pixel corner nearest the airport, it covers the airport's pixel in full.
QPixmap DotSprite(const QColor& colour, double pixelRatio) {
  const int side = static_cast<int>(std::ceil(kPassingDotSize * pixelRatio));
  QPixmap sprite(side, side);
  sprite.setDevicePixelRatio(pixelRatio);
  sprite.fill(Qt::transparent);
  QPainter painter(&sprite);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawEllipse(QRectF(0, 0, kPassingDotSize, kPassingDotSize));
  return sprite;
}

}  // namespace

AirportMap::AirportMap(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setAccessibleName(u"Map of the airports"_s);
  UpdateDescription();
}

AirportMap::~AirportMap() = default;

QSize AirportMap::sizeHint() const {
  return {480, 300};
}

QSize AirportMap::minimumSizeHint() const {
  return {120, 75};
}

void AirportMap::SetAirports(std::vector<MapPoint> points) {
  m_points = std::move(points);
  m_passing.clear();
  m_markedIndex = -1;
  m_markedLabel.clear();
  InvalidateProjection();
  UpdateDescription();
}

void AirportMap::SetPassing(std::vector<std::uint8_t> passing) {
  m_passing = std::move(passing);
  InvalidateProjection();
  UpdateDescription();
}

void AirportMap::SetCentre(std::optional<MapCentre> centre) {
  const bool usable = centre && std::isfinite(centre->latitude) &&
                      std::isfinite(centre->longitude) && std::isfinite(centre->minNm);
  m_centre = usable ? centre : std::nullopt;
  m_band = {};
  if (m_centre) {
    const MapCentre& c = *m_centre;
    const double minNm = std::max(0.0, c.minNm);
    if (c.maxNm) {
      m_band.area = CapArea(c.latitude, c.longitude, *c.maxNm);
    } else {
      m_band.area.addRect(kWorld);
    }
    if (minNm > 0) {
      m_band.area = m_band.area.subtracted(CapArea(c.latitude, c.longitude, minNm));
    }
    for (const double radius : {c.maxNm.value_or(0.0), minNm}) {
      if (radius > 0 && radius < kHalfCircumferenceNm) {
        m_band.rings.append(Ring(c.latitude, c.longitude, radius));
      }
    }
  }
  InvalidateProjection();
}

void AirportMap::MarkAirport(int index, const QString& label) {
  const bool valid = index >= 0 && static_cast<std::size_t>(index) < m_points.size();
  m_markedIndex = valid ? index : -1;
  m_markedLabel = valid ? label : QString();
  update();
}

void AirportMap::ShowArea(double latitude, double longitude, double radiusNm) {
  if (!std::isfinite(latitude) || !std::isfinite(longitude) || !std::isfinite(radiusNm)) {
    return;
  }
  FitArea({latitude, longitude, radiusNm});
  // Kept until the pilot moves the view, so that a resize fits the circle again.
  m_shownArea = {latitude, longitude, radiusNm};
}

void AirportMap::FitArea(const ShownArea& area) {
  const double latitude = area.latitude;
  const double longitude = area.longitude;
  const double radiusNm = area.radiusNm;
  const QPolygonF ring = Ring(latitude, longitude, std::max(radiusNm, 0.0));
  QRectF box = ring.boundingRect();
  const double turn = ring.last().x() - ring.first().x();
  if (std::abs(turn) > 180) {
    // Round a pole: every longitude, up to the pole.
    box = turn < 0 ? QRectF(QPointF(-180, box.top()), QPointF(180, 90))
                   : QRectF(QPointF(-180, -90), QPointF(180, box.bottom()));
  }
  ViewChanged(View().Fit(box, kShowAreaMargin));
}

void AirportMap::ResetView() {
  m_shownArea.reset();
  ViewChanged(View().ShowWholeWorld());
}

QPointF AirportMap::ToWidget(double latitude, double longitude) const {
  return View().ToWidget(latitude, longitude);
}

MapPoint AirportMap::ToMap(QPointF widgetPos) const {
  return View().ToMap(widgetPos);
}

std::optional<int> AirportMap::AirportAt(QPointF widgetPos) const {
  constexpr double kLimit = kClickRadius * kClickRadius;
  std::array<std::optional<int>, 2> nearest;  // [0] not passing, [1] passing
  std::array<double, 2> nearestDistance{kLimit, kLimit};
  const MapView& view = View();
  for (std::size_t i = 0; i < m_points.size(); ++i) {
    const QPointF offset = view.ToWidget(m_points[i].latitude, m_points[i].longitude) - widgetPos;
    const double distance = QPointF::dotProduct(offset, offset);
    const std::size_t kind = IsPassing(i) ? 1 : 0;
    if (distance <= nearestDistance[kind]) {
      nearestDistance[kind] = distance;
      nearest[kind] = static_cast<int>(i);
    }
  }
  return nearest[1] ? nearest[1] : nearest[0];
}

const MapView& AirportMap::View() const {
  m_view.SetSize(QSizeF(size()));
  return m_view;
}

MapView& AirportMap::View() {
  m_view.SetSize(QSizeF(size()));
  return m_view;
}

void AirportMap::ViewChanged(bool changed) {
  if (changed) {
    InvalidateProjection();
  }
}

void AirportMap::ZoomAbout(double factor, QPointF anchor) {
  m_shownArea.reset();
  ViewChanged(View().ZoomAbout(factor, anchor));
}

void AirportMap::PanBy(QPointF pixels) {
  m_shownArea.reset();
  ViewChanged(View().PanBy(pixels));
}

bool AirportMap::IsPassing(std::size_t index) const {
  return index < m_passing.size() && m_passing[index] != 0;
}

void AirportMap::InvalidateProjection() {
  m_projected = false;
  update();
}

void AirportMap::Project() const {
  m_otherDots.clear();
  m_passingDots.clear();
  // Dots just outside still show their edge.
  const QRectF visible =
      QRectF(rect()).adjusted(-kPassingDotSize, -kPassingDotSize, kPassingDotSize, kPassingDotSize);
  const MapView& view = View();
  for (std::size_t i = 0; i < m_points.size(); ++i) {
    const QPointF dot = view.ToWidget(m_points[i].latitude, m_points[i].longitude);
    if (visible.contains(dot)) {
      if (IsPassing(i)) {
        m_passingDots.append(QPointF(std::round(dot.x()) - kPassingDotSize / 2,
                                     std::round(dot.y()) - kPassingDotSize / 2));
      } else {
        m_otherDots.append(QRectF(dot.x() - kOtherDotSize / 2, dot.y() - kOtherDotSize / 2,
                                  kOtherDotSize, kOtherDotSize));
      }
    }
  }
  const QTransform toWidget = view.WorldToWidget();
  m_bandArea = toWidget.map(m_band.area);
  m_bandRings.clear();
  for (const QPolygonF& ring : m_band.rings) {
    for (const double shift : kCopyShifts) {
      m_bandRings.append(toWidget.map(ring.translated(shift, 0)));
    }
  }
  m_projected = true;
}

void AirportMap::UpdateDescription() {
  const auto passing = std::count_if(
      m_passing.begin(),
      m_passing.begin() + static_cast<std::ptrdiff_t>(std::min(m_passing.size(), m_points.size())),
      [](std::uint8_t flag) { return flag != 0; });
  setAccessibleDescription(
      u"World map of %1 airports over the land, %2 of them passing the filters and highlighted. "
      u"Plus and minus zoom, the arrow keys pan, 0 shows the whole world; a click on an airport "
      u"picks it."_s.arg(m_points.size())
          .arg(passing));
}

void AirportMap::paintEvent(QPaintEvent* /*event*/) {
  if (!m_projected) {
    Project();
  }
  const QPalette& colours = palette();
  const QColor base = colours.color(QPalette::Base);
  const QColor text = colours.color(QPalette::Text);
  const QColor highlight = colours.color(QPalette::Highlight);

  QPainter painter(this);
  const QRectF world = View().WorldToWidget().mapRect(kWorld);
  painter.drawPixmap(0, 0, Backdrop());

  if (m_centre) {
    painter.save();
    painter.setClipRect(world);
    QColor fill = highlight;
    fill.setAlpha(40);
    painter.fillPath(m_bandArea, fill);
    painter.restore();
  }

  painter.setPen(QPen(colours.color(QPalette::Mid), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(world.adjusted(0, 0, -1, -1));

  // Unsmoothed squares are the cheapest dots to fill, and they tile into the land masses. The
  // passing ones, fewer, are copies of one round dot at whole pixels, drawn over the others.
  painter.setPen(Qt::NoPen);
  painter.setBrush(Mixed(base, text, 0.45));
  painter.drawRects(m_otherDots.constData(), static_cast<int>(m_otherDots.size()));
  // The band's edges over the dim dots, which would hide them on a dense map.
  PaintBandRings(painter, highlight, world);
  const QPixmap sprite = DotSprite(highlight, devicePixelRatioF());
  for (const QPointF& corner : m_passingDots) {
    painter.drawPixmap(corner, sprite);
  }

  if (m_centre) {
    const QPointF centre = ToWidget(m_centre->latitude, m_centre->longitude);
    painter.setPen(QPen(text, 2, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(centre - QPointF(kCrossArm, 0), centre + QPointF(kCrossArm, 0));
    painter.drawLine(centre - QPointF(0, kCrossArm), centre + QPointF(0, kCrossArm));
  }
  PaintMark(painter);

  if (hasFocus()) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(highlight, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
}

const QPixmap& AirportMap::Backdrop() const {
  const MapView& view = View();
  const BackdropKey key{size(), devicePixelRatioF(), view.zoom(), view.centre(),
                        palette().cacheKey()};
  if (key == m_backdropKey && !m_backdrop.isNull()) {
    return m_backdrop;
  }
  m_backdropKey = key;
  const QPalette& colours = palette();
  const QColor base = colours.color(QPalette::Base);
  const QColor text = colours.color(QPalette::Text);
  const double ratio = devicePixelRatioF();
  m_backdrop = QPixmap((QSizeF(size()) * ratio).toSize());
  m_backdrop.setDevicePixelRatio(ratio);
  m_backdrop.fill(colours.color(QPalette::Window));

  QPainter painter(&m_backdrop);
  const QTransform toWidget = view.WorldToWidget();
  const QRectF world = toWidget.mapRect(kWorld);
  painter.fillRect(world, base);
  painter.setClipRect(world);

  const MapLand& land = MapLand::Shared();
  const QRectF visible = view.VisibleWorld();
  painter.save();
  painter.setTransform(toWidget);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.fillPath(land.Land(visible, view.Scale()), Mixed(base, text, kLandShade));
  // One device pixel wide at any zoom.
  painter.strokePath(land.Borders(visible), QPen(Mixed(base, text, kBorderShade), 0));
  painter.restore();

  painter.setPen(QPen(colours.color(QPalette::Mid), 0));
  for (double longitude = kWorld.left() + kGraticuleStep; longitude < kWorld.right();
       longitude += kGraticuleStep) {
    painter.drawLine(toWidget.map(QLineF(longitude, kWorld.top(), longitude, kWorld.bottom())));
  }
  for (double latitude = kWorld.top() + kGraticuleStep; latitude < kWorld.bottom();
       latitude += kGraticuleStep) {
    painter.drawLine(toWidget.map(QLineF(kWorld.left(), latitude, kWorld.right(), latitude)));
  }
  return m_backdrop;
}

void AirportMap::PaintBandRings(QPainter& painter, const QColor& colour,
                                const QRectF& world) const {
  if (m_bandRings.isEmpty()) {
    return;
  }
  // The copies of each ring a turn east and west show only where they fall on the world.
  painter.save();
  painter.setClipRect(world);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(colour, 1.5));
  painter.setBrush(Qt::NoBrush);
  for (const QPolygonF& ring : m_bandRings) {
    painter.drawPolyline(ring);
  }
  painter.restore();
}

void AirportMap::PaintMark(QPainter& painter) const {
  if (m_markedIndex < 0) {
    return;
  }
  const QPalette& colours = palette();
  const MapPoint& point = m_points[static_cast<std::size_t>(m_markedIndex)];
  const QPointF dot = ToWidget(point.latitude, point.longitude);
  painter.setPen(QPen(colours.color(QPalette::Text), 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(dot, kMarkRadius, kMarkRadius);
  if (m_markedLabel.isEmpty()) {
    return;
  }
  // The label goes right of the ring, or left of it where it would run past the right edge.
  const QFontMetricsF metrics(font());
  const double padding = 3;
  QRectF box(0, 0, metrics.horizontalAdvance(m_markedLabel) + 2 * padding,
             metrics.height() + 2 * padding);
  box.moveCenter(dot);
  box.moveLeft(dot.x() + kMarkRadius + 4);
  if (box.right() > width()) {
    box.moveRight(dot.x() - kMarkRadius - 4);
  }
  QColor back = colours.color(QPalette::Base);
  back.setAlpha(220);
  painter.setPen(QPen(colours.color(QPalette::Mid), 1));
  painter.setBrush(back);
  painter.drawRoundedRect(box, 3, 3);
  painter.setPen(colours.color(QPalette::Text));
  painter.drawText(box, Qt::AlignCenter, m_markedLabel);
}

void AirportMap::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (m_shownArea) {
    FitArea(*m_shownArea);
  }
  InvalidateProjection();
}

void AirportMap::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  m_leftPressed = true;
  m_dragging = false;
  m_pressPos = event->position();
  m_lastPos = m_pressPos;
  event->accept();
}

void AirportMap::mouseMoveEvent(QMouseEvent* event) {
  const QPointF pos = event->position();
  if (!m_leftPressed) {
    if (AirportAt(pos)) {
      setCursor(Qt::PointingHandCursor);
    } else {
      unsetCursor();
    }
    return;
  }
  if (!m_dragging && (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
    m_dragging = true;
    setCursor(Qt::ClosedHandCursor);
  }
  if (m_dragging) {
    PanBy(pos - m_lastPos);
    m_lastPos = pos;
  }
  event->accept();
}

void AirportMap::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !m_leftPressed) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  m_leftPressed = false;
  const bool dragged = std::exchange(m_dragging, false);
  unsetCursor();
  event->accept();
  if (!dragged) {
    if (const std::optional<int> index = AirportAt(event->position())) {
      emit AirportClicked(*index);
    }
  }
}

void AirportMap::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) {
    event->ignore();
    return;
  }
  ZoomAbout(std::pow(kWheelNotchFactor, delta / 120.0), event->position());
  event->accept();
}

void AirportMap::keyPressEvent(QKeyEvent* event) {
  const QPointF middle(width() / 2.0, height() / 2.0);
  const double stepX = width() * kKeyPanFraction;
  const double stepY = height() * kKeyPanFraction;
  switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      ZoomAbout(kKeyZoomFactor, middle);
      break;
    case Qt::Key_Minus:
      ZoomAbout(1 / kKeyZoomFactor, middle);
      break;
    case Qt::Key_0:
    case Qt::Key_Home:
      ResetView();
      break;
    // An arrow shows more of the map on its side.
    case Qt::Key_Left:
      PanBy({stepX, 0});
      break;
    case Qt::Key_Right:
      PanBy({-stepX, 0});
      break;
    case Qt::Key_Up:
      PanBy({0, stepY});
      break;
    case Qt::Key_Down:
      PanBy({0, -stepY});
      break;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

}  // namespace quorvel::airports
