// SPDX-License-Identifier: GPL-2.0-or-later
// AirportMap off screen: clicks on dots, zoom and pan, what a paint draws, and the paint time.
#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPalette>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "airports_window/airport_map.h"

namespace quorvel::airports {
namespace {

using namespace Qt::StringLiterals;

constexpr QSize kMapSize(480, 300);
constexpr double kEarthRadiusNm = 3440.065;

const QColor kBase(255, 255, 255);
const QColor kWindow(220, 220, 220);
const QColor kText(0, 0, 0);
const QColor kMid(150, 150, 150);
const QColor kHighlight(200, 30, 30);

QPalette TestPalette() {
  QPalette palette;
  palette.setColor(QPalette::Base, kBase);
  palette.setColor(QPalette::Window, kWindow);
  palette.setColor(QPalette::Text, kText);
  palette.setColor(QPalette::Mid, kMid);
  palette.setColor(QPalette::Highlight, kHighlight);
  return palette;
}

// The largest difference of one colour channel.
int ColourDistance(const QColor& a, const QColor& b) {
  return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                   std::abs(a.blue() - b.blue())});
}

// The pixel under a logical position, in an image of any device pixel ratio.
QColor PixelAt(const QImage& image, QPointF pos) {
  const double ratio = image.devicePixelRatio();
  return image.pixelColor(static_cast<int>(std::floor(pos.x() * ratio)),
                          static_cast<int>(std::floor(pos.y() * ratio)));
}

// The point `distanceNm` from a position along an initial great-circle bearing, on the sphere.
MapPoint Destination(double latitude, double longitude, double bearingDegrees, double distanceNm) {
  const double toRadians = std::numbers::pi / 180;
  const double lat1 = latitude * toRadians;
  const double bearing = bearingDegrees * toRadians;
  const double angle = distanceNm / kEarthRadiusNm;
  const double lat2 = std::asin(std::sin(lat1) * std::cos(angle) +
                                std::cos(lat1) * std::sin(angle) * std::cos(bearing));
  const double lon2 = longitude + std::atan2(std::sin(bearing) * std::sin(angle) * std::cos(lat1),
                                             std::cos(angle) - std::sin(lat1) * std::sin(lat2)) /
                                      toRadians;
  return {lat2 / toRadians, std::remainder(lon2, 360.0)};
}

// Degrees of latitude along a meridian for a distance in nautical miles.
double DegreesFor(double distanceNm) {
  return distanceNm / kEarthRadiusNm * 180 / std::numbers::pi;
}

// A shown map of a fixed size, without a frame, in colours the tests can tell apart.
class AirportMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    map.setWindowFlag(Qt::FramelessWindowHint);
    map.setPalette(TestPalette());
    map.resize(kMapSize);
    map.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&map));
    ASSERT_EQ(map.size(), kMapSize) << "the platform did not give the map the size asked for";
  }

  QPointF At(double latitude, double longitude) const { return map.ToWidget(latitude, longitude); }
  QPointF Middle() const { return QRectF(map.rect()).center(); }
  QImage Grab() { return map.grab().toImage(); }

  void Press(Qt::Key key) { QTest::keyClick(&map, key); }
  void Wheel(QPointF pos, int delta) {
    QWheelEvent event(pos, map.mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&map, &event);
  }

  AirportMap map;
};

void ExpectNear(QPointF actual, QPointF expected, const std::string& what) {
  EXPECT_NEAR(actual.x(), expected.x(), 0.01) << what;
  EXPECT_NEAR(actual.y(), expected.y(), 0.01) << what;
}

// Clicks: which dot a click picks, if any.
struct ClickCase {
  std::string name;
  std::vector<MapPoint> points;
  std::vector<std::uint8_t> passing;
  MapPoint clickNear;
  QPoint offset;  // logical pixels from where `clickNear` is drawn
  std::optional<int> picked;
};

void PrintTo(const ClickCase& c, std::ostream* out) {
  *out << c.name;
}

class ClickTest : public AirportMapTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTest, AClickPicksTheNearestDotWithinReach) {
  const ClickCase& c = GetParam();
  map.SetAirports(c.points);
  map.SetPassing(c.passing);
  QSignalSpy clicked(&map, &AirportMap::AirportClicked);
  const QPoint pos = At(c.clickNear.latitude, c.clickNear.longitude).toPoint() + c.offset;

  QTest::mouseClick(&map, Qt::LeftButton, Qt::NoModifier, pos);

  EXPECT_EQ(map.AirportAt(pos), c.picked);
  if (c.picked) {
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), *c.picked);
  } else {
    EXPECT_EQ(clicked.count(), 0);
  }
}

// At zoom 1 the test map has 4/3 pixels per degree: 3 degrees are 4 pixels.
INSTANTIATE_TEST_SUITE_P(
    AirportMap, ClickTest,
    ::testing::Values(
        ClickCase{"OnADot", {{10, 20}, {40, 40}}, {}, {10, 20}, {0, 0}, 0},
        ClickCase{"WithinReachOfADot", {{10, 20}, {40, 40}}, {}, {40, 40}, {3, -4}, 1},
        ClickCase{"BesideEveryDot", {{10, 20}, {40, 40}}, {}, {10, 20}, {8, 0}, std::nullopt},
        ClickCase{"OnAnEmptyMap", {}, {}, {10, 20}, {0, 0}, std::nullopt},
        ClickCase{"NearerOfTwo", {{0, 20}, {0, 23}}, {}, {0, 20}, {3, 0}, 1},
        ClickCase{"PassingAtTheSamePlace", {{5, 5}, {5, 5}, {5, 5}}, {0, 1, 0}, {5, 5}, {0, 0}, 1},
        ClickCase{"PassingFartherThanOneThatFails", {{0, 20}, {0, 23}}, {0, 1}, {0, 20}, {0, 0}, 1},
        ClickCase{"PassingOutOfReach", {{0, 20}, {0, 26}}, {0, 1}, {0, 20}, {0, 0}, 0},
        ClickCase{"FlagsShorterThanThePoints", {{5, 5}, {5, 5}}, {1}, {5, 5}, {0, 0}, 0},
        ClickCase{"FlagsLongerThanThePoints", {{5, 5}, {5, 5}}, {0, 1, 1, 1}, {5, 5}, {0, 0}, 1}),
    [](const auto& info) { return info.param.name; });

TEST_F(AirportMapTest, ADragPansWithoutPickingEvenWhenItEndsWhereItStarted) {
  map.SetAirports({{10, 20}});
  Press(Qt::Key_Plus);
  Press(Qt::Key_Plus);
  QSignalSpy clicked(&map, &AirportMap::AirportClicked);
  const QPointF dot = At(10, 20);
  const QPoint start = dot.toPoint();

  QTest::mousePress(&map, Qt::LeftButton, Qt::NoModifier, start);
  QTest::mouseMove(&map, start + QPoint(40, 10));
  const QPointF moved = At(10, 20);
  QTest::mouseMove(&map, start);
  QTest::mouseRelease(&map, Qt::LeftButton, Qt::NoModifier, start);

  EXPECT_EQ(clicked.count(), 0);
  ExpectNear(moved, dot + QPointF(40, 10), "the dot follows the mouse");
  ExpectNear(At(10, 20), dot, "and comes back with it");

  // A drag that ends away from its start does not pick the dot it ends on either.
  QTest::mousePress(&map, Qt::LeftButton, Qt::NoModifier, start + QPoint(30, 0));
  QTest::mouseMove(&map, start + QPoint(10, 0));
  QTest::mouseMove(&map, start);
  QTest::mouseRelease(&map, Qt::LeftButton, Qt::NoModifier, start);
  EXPECT_EQ(clicked.count(), 0);
}

TEST_F(AirportMapTest, TheWheelZoomsAboutTheCursor) {
  // Zoomed in first, where the view is free to move up and down as well.
  Press(Qt::Key_Plus);
  Press(Qt::Key_Plus);
  const double zoom = map.zoom();
  const QPointF cursor = At(20, 10);
  const QPointF other = At(-10, 40);

  Wheel(cursor, 120);
  EXPECT_DOUBLE_EQ(map.zoom(), zoom * 1.25);
  ExpectNear(At(20, 10), cursor, "the point under the cursor stays");
  ExpectNear(At(-10, 40) - cursor, (other - cursor) * 1.25, "the rest spreads from the cursor");

  Wheel(cursor, -120);
  EXPECT_DOUBLE_EQ(map.zoom(), zoom);
  ExpectNear(At(-10, 40), other, "back where it was");
}

// Keys, from a view zoomed in twice about the middle of the world.
struct KeyCase {
  std::string name;
  std::vector<Qt::Key> keys;
  // Where the known point should end up, from where it was, the middle of the map and where
  // the whole world shows it.
  std::function<QPointF(QPointF before, QPointF middle, QPointF world)> expected;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

class KeyTest : public AirportMapTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, KeysZoomAboutTheMiddlePanAndReset) {
  const MapPoint known{25, 35};
  const QPointF world = At(known.latitude, known.longitude);
  Press(Qt::Key_Plus);
  Press(Qt::Key_Plus);
  const QPointF before = At(known.latitude, known.longitude);
  ASSERT_NE(before, world);

  for (const Qt::Key key : GetParam().keys) {
    Press(key);
  }
  ExpectNear(At(known.latitude, known.longitude), GetParam().expected(before, Middle(), world),
             "the known point");
}

const double kStepX = kMapSize.width() / 8.0;
const double kStepY = kMapSize.height() / 8.0;

INSTANTIATE_TEST_SUITE_P(
    AirportMap, KeyTest,
    ::testing::Values(KeyCase{"PlusZoomsIn",
                              {Qt::Key_Plus},
                              [](QPointF p, QPointF m, QPointF) { return m + (p - m) * 1.5; }},
                      KeyCase{"EqualZoomsInAsPlusDoes",
                              {Qt::Key_Equal},
                              [](QPointF p, QPointF m, QPointF) { return m + (p - m) * 1.5; }},
                      KeyCase{"MinusZoomsOut",
                              {Qt::Key_Minus},
                              [](QPointF p, QPointF m, QPointF) { return m + (p - m) / 1.5; }},
                      KeyCase{"LeftShowsMoreOfTheWest",
                              {Qt::Key_Left},
                              [](QPointF p, QPointF, QPointF) { return p + QPointF(kStepX, 0); }},
                      KeyCase{"RightShowsMoreOfTheEast",
                              {Qt::Key_Right},
                              [](QPointF p, QPointF, QPointF) { return p - QPointF(kStepX, 0); }},
                      KeyCase{"UpShowsMoreOfTheNorth",
                              {Qt::Key_Up},
                              [](QPointF p, QPointF, QPointF) { return p + QPointF(0, kStepY); }},
                      KeyCase{"DownShowsMoreOfTheSouth",
                              {Qt::Key_Down},
                              [](QPointF p, QPointF, QPointF) { return p - QPointF(0, kStepY); }},
                      KeyCase{"ZeroShowsTheWholeWorld",
                              {Qt::Key_Left, Qt::Key_Plus, Qt::Key_0},
                              [](QPointF, QPointF, QPointF w) { return w; }},
                      KeyCase{"HomeShowsTheWholeWorld",
                              {Qt::Key_Up, Qt::Key_Home},
                              [](QPointF, QPointF, QPointF w) { return w; }},
                      // The whole world is as far out as the map goes: no panning there either.
                      KeyCase{"ZoomingOutStopsAtTheWholeWorld",
                              {Qt::Key_Minus, Qt::Key_Minus, Qt::Key_Minus, Qt::Key_Minus,
                               Qt::Key_Right},
                              [](QPointF, QPointF, QPointF w) { return w; }}),
    [](const auto& info) { return info.param.name; });

TEST_F(AirportMapTest, ZoomStopsAtItsLimitAndPanningAtTheEdgeOfTheWorld) {
  for (int i = 0; i < 30; ++i) {
    Press(Qt::Key_Plus);
  }
  EXPECT_DOUBLE_EQ(map.zoom(), AirportMap::kMaxZoom);

  Press(Qt::Key_0);
  Press(Qt::Key_Plus);
  for (int i = 0; i < 20; ++i) {
    Press(Qt::Key_Left);
    Press(Qt::Key_Up);
  }
  // The north-west corner of the world in the view's corner, no further.
  ExpectNear(At(90, -180), QPointF(0, 0), "the corner of the world");
}

TEST_F(AirportMapTest, ShowsTheWholeWorldInTheMiddleAtFirst) {
  EXPECT_DOUBLE_EQ(map.zoom(), 1);
  ExpectNear(At(0, 0), Middle(), "the crossing of the equator and the prime meridian");
  // The world keeps its 2:1 shape, as wide as the map.
  EXPECT_DOUBLE_EQ(At(0, 180).x() - At(0, -180).x(), kMapSize.width());
  EXPECT_DOUBLE_EQ(At(-90, 0).y() - At(90, 0).y(), kMapSize.width() / 2.0);
  EXPECT_EQ(map.accessibleName(), u"Map of the airports"_s);
  EXPECT_FALSE(map.accessibleDescription().isEmpty());
  EXPECT_EQ(map.focusPolicy(), Qt::StrongFocus);
}

// ShowArea in maps of several shapes: the circle fills the view along one axis at least.
class ShowAreaTest : public ::testing::TestWithParam<QSize> {};

TEST_P(ShowAreaTest, TheCircleFillsTheViewAndAgainAfterAResize) {
  AirportMap map;
  map.setWindowFlag(Qt::FramelessWindowHint);
  map.resize(GetParam());
  map.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&map));
  ASSERT_EQ(map.size(), GetParam());
  const MapPoint centre{51.47, -0.46};
  const double radius = 200;
  const auto expectFilled = [&](const std::string& when) {
    const QRectF view(map.rect());
    std::vector<QPointF> ring;
    for (const double bearing : {0, 90, 180, 270}) {
      const MapPoint point = Destination(centre.latitude, centre.longitude, bearing, radius);
      ring.push_back(map.ToWidget(point.latitude, point.longitude));
      EXPECT_TRUE(view.contains(ring.back())) << "bearing " << bearing << ", " << when;
    }
    const double across = (ring[1].x() - ring[3].x()) / view.width();
    const double down = (ring[2].y() - ring[0].y()) / view.height();
    EXPECT_GT(std::max(across, down), 0.85) << when;
  };

  map.ShowArea(centre.latitude, centre.longitude, radius);
  expectFilled("shown");
  map.resize(GetParam().transposed());
  expectFilled("resized");
}

INSTANTIATE_TEST_SUITE_P(AirportMap, ShowAreaTest,
                         ::testing::Values(QSize(480, 300), QSize(300, 300), QSize(640, 200)),
                         [](const auto& info) {
                           return std::to_string(info.param.width()) + "x" +
                                  std::to_string(info.param.height());
                         });

// What a paint draws.
class AirportMapPaintTest : public AirportMapTest {};

TEST_F(AirportMapPaintTest, PassingDotsInTheHighlightColourTheOthersDim) {
  map.SetAirports({{10, 10}, {-20, -40}, {45, 100}});
  map.SetPassing({1, 0});  // one flag short: the third does not pass
  const QImage image = Grab();

  EXPECT_LE(ColourDistance(PixelAt(image, At(10, 10)), kHighlight), 2);
  for (const MapPoint& other : {MapPoint{-20, -40}, MapPoint{45, 100}}) {
    const QColor pixel = PixelAt(image, At(other.latitude, other.longitude));
    EXPECT_GT(ColourDistance(pixel, kHighlight), 60) << other.latitude;
    EXPECT_GT(ColourDistance(pixel, kBase), 60) << other.latitude;
  }
  EXPECT_EQ(PixelAt(image, At(-10, 10)), kBase) << "no dot there";
}

TEST_F(AirportMapPaintTest, APassingDotIsDrawnOverOneThatFails) {
  map.SetAirports({{10, 10}, {10, 10}});
  map.SetPassing({1, 0});
  EXPECT_LE(ColourDistance(PixelAt(Grab(), At(10, 10)), kHighlight), 2);
}

TEST_F(AirportMapPaintTest, AnEmptyMapDrawsTheWorldWithItsGraticule) {
  map.SetAirports({{10, 10}});
  map.MarkAirport(0, u"EGLL"_s);
  map.SetAirports({});
  map.SetPassing({1, 1, 1});
  const QImage image = Grab();

  EXPECT_EQ(map.markedAirport(), -1);
  EXPECT_EQ(PixelAt(image, At(15, 15)), kBase);
  EXPECT_EQ(PixelAt(image, At(30, 15)), kMid);
  EXPECT_EQ(PixelAt(image, At(15, -60)), kMid);
  // The world is 480 by 240 pixels in a map 300 high: a strip above it is not world.
  EXPECT_EQ(PixelAt(image, QPointF(100, 10)), kWindow);
}

TEST_F(AirportMapPaintTest, TheMarkedAirportIsRingedAndLabelled) {
  map.SetAirports({{10, 10}, {-30, 50}});
  const QImage before = Grab();
  map.MarkAirport(1, u"LFPG"_s);
  EXPECT_EQ(map.markedAirport(), 1);
  const QImage marked = Grab();
  // Ink around the dot and right of it where the label goes; the other dot untouched.
  const auto around = [this](const QImage& image, double latitude, double longitude, QPoint from,
                             QSize size) {
    const double ratio = image.devicePixelRatio();
    const QRectF area(At(latitude, longitude) + QPointF(from), QSizeF(size));
    return image.copy(QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect());
  };
  EXPECT_NE(around(marked, -30, 50, {-10, -10}, {20, 20}),
            around(before, -30, 50, {-10, -10}, {20, 20}));
  EXPECT_NE(around(marked, -30, 50, {14, -6}, {20, 12}),
            around(before, -30, 50, {14, -6}, {20, 12}));
  EXPECT_EQ(around(marked, 10, 10, {-10, -10}, {20, 20}),
            around(before, 10, 10, {-10, -10}, {20, 20}));

  map.MarkAirport(-1, {});
  EXPECT_EQ(map.markedAirport(), -1);
  EXPECT_EQ(Grab(), before);
  map.MarkAirport(2, u"out of range"_s);
  EXPECT_EQ(map.markedAirport(), -1);
}

TEST_F(AirportMapPaintTest, TheBandRingsLieAtTheirDistances) {
  const MapCentre centre{10, 45, 300, 600};
  map.SetCentre(centre);
  map.ShowArea(centre.latitude, centre.longitude, 700);
  const QImage image = Grab();
  const double pixelsPerDegree = At(0, 1).x() - At(0, 0).x();
  ASSERT_GT(pixelsPerDegree, 8) << "zoomed in to the band";
  const QPointF north(0, -1);

  for (const double radius : {300.0, 600.0}) {
    const QPointF ring = At(centre.latitude + DegreesFor(radius), centre.longitude);
    EXPECT_LT(PixelAt(image, ring).green(), 160) << "on the ring at " << radius;
    EXPECT_GT(PixelAt(image, ring + 4 * north).green(), 180) << "beyond the ring at " << radius;
    EXPECT_GT(PixelAt(image, ring - 4 * north).green(), 180) << "within the ring at " << radius;
  }
  // Tinted between the rings, not within the inner one nor beyond the outer one.
  EXPECT_GT(ColourDistance(PixelAt(image, At(centre.latitude + DegreesFor(450), 45)), kBase), 15);
  EXPECT_EQ(PixelAt(image, At(centre.latitude + DegreesFor(150), 45)), kBase);
  EXPECT_EQ(PixelAt(image, At(centre.latitude + DegreesFor(680), 45)), kBase);
  // The centre's cross.
  EXPECT_LT(
      ColourDistance(PixelAt(image, At(centre.latitude, centre.longitude) + QPointF(5, 0)), kText),
      40);
}

// Bands in awkward places, at zoom 1: points that must be tinted and points that must not.
struct BandCase {
  std::string name;
  MapCentre centre;
  std::vector<MapPoint> tinted;
  std::vector<MapPoint> untinted;
};

void PrintTo(const BandCase& c, std::ostream* out) {
  *out << c.name;
}

class BandPaintTest : public AirportMapTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(BandPaintTest, TheBandCoversWhatItShouldAndNothingElse) {
  const BandCase& c = GetParam();
  map.SetCentre(c.centre);
  const QImage image = Grab();
  for (const MapPoint& point : c.tinted) {
    EXPECT_GT(ColourDistance(PixelAt(image, At(point.latitude, point.longitude)), kBase), 15)
        << point.latitude << ", " << point.longitude;
  }
  for (const MapPoint& point : c.untinted) {
    EXPECT_EQ(PixelAt(image, At(point.latitude, point.longitude)), kBase)
        << point.latitude << ", " << point.longitude;
  }
}

// Every 5 degrees away from the graticule between two longitudes, from 12 south to 12 north in
// quarter degrees: where a line joining the two sides of the date line would run.
std::vector<MapPoint> AcrossTheMap(double west, double east) {
  std::vector<MapPoint> points;
  for (double latitude = -12; latitude <= 12; latitude += 0.25) {
    if (std::abs(latitude) < 1.5) {
      continue;  // the equator
    }
    for (double longitude = west; longitude <= east; longitude += 10) {
      points.push_back({latitude, longitude});
    }
  }
  return points;
}

INSTANTIATE_TEST_SUITE_P(
    AirportMap, BandPaintTest,
    ::testing::Values(BandCase{"AcrossTheDateLine",
                               {0, 179, 0, 600},
                               {{5, 175}, {-5, 175}, {5, -175}, {-5, -175}},
                               AcrossTheMap(-165, 165)},
                      BandCase{"AroundTheNorthPole",
                               {80, 0, 0, 900},
                               {{87, 100}, {87, -100}, {86, 175}, {86, -175}, {72, 10}},
                               {{55, 100}, {55, -100}, {-87, 100}}},
                      BandCase{"AroundTheSouthPoleWithAHole",
                               {-80, 120, 300, 900},
                               {{-87, 10}, {-87, -100}, {-72, 125}},
                               {{-55, 10}, {-55, -100}, {87, 100}, {-82, 123}}},
                      BandCase{"AroundBothPoles",
                               {0, 0, 0, 7000},
                               {{10, 10}, {85, 100}, {-85, -100}, {50, -80}},
                               {{10, 175}, {-10, -175}}},
                      BandCase{"WithoutAnOuterLimit",
                               {40, -100, 1200, std::nullopt},
                               {{-50, 100}, {80, 10}, {-85, -100}, {45, -70}},
                               {{43, -103}, {37, -96}}},
                      BandCase{"NoneWhereTheInnerLimitPassesTheOuter",
                               {20, 20, 800, 500},
                               {},
                               {{23, 23}, {17, 17}, {31, 20}, {20, 40}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(AirportMapTest, RepaintsFortyThousandAirportsWithinATenthOfASecond) {
  std::mt19937 random(20240601);
  std::uniform_real_distribution<double> latitude(-60, 75);
  std::uniform_real_distribution<double> longitude(-180, 180);
  std::bernoulli_distribution passes(0.3);
  std::vector<MapPoint> points(40000);
  std::vector<std::uint8_t> passing(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    points[i] = {latitude(random), longitude(random)};
    passing[i] = passes(random) ? 1 : 0;
  }
  map.SetAirports(std::move(points));
  map.SetPassing(std::move(passing));
  map.SetCentre(MapCentre{51.47, -0.46, 100, 1500});
  map.MarkAirport(7, u"EGLL"_s);

  // The best of three, so that one pause of a busy machine does not decide.
  const auto best = [this](const std::function<void()>& beforeEach) {
    qint64 fastest = std::numeric_limits<qint64>::max();
    for (int run = 0; run < 3; ++run) {
      beforeEach();
      QElapsedTimer timer;
      timer.start();
      const QPixmap pixmap = map.grab();
      fastest = std::min(fastest, timer.elapsed());
      EXPECT_FALSE(pixmap.isNull());
    }
    return fastest;
  };
  const qint64 repaint = best([] {});
  // A change of view projects the airports again.
  bool in = false;
  const qint64 afterZoom = best([this, &in] {
    in = !in;
    Press(in ? Qt::Key_Plus : Qt::Key_Minus);
  });
  std::cout << "Paint of 40000 airports: " << repaint << " ms, after a zoom " << afterZoom
            << " ms\n";
  EXPECT_LT(repaint, 100);
  EXPECT_LT(afterZoom, 100);
}

}  // namespace
}  // namespace quorvel::airports
