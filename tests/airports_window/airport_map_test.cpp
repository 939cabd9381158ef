// SPDX-License-Identifier: GPL-2.0-or-later
// AirportMap off screen: clicks on dots, zoom and pan, what a paint draws (the land under the dots
// among it), and the paint time.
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

// The wheel over a place, notch by notch from the whole world, and back out.
struct WheelCase {
  std::string name;
  QSize mapSize;
  MapPoint place;
  int notches;
};

void PrintTo(const WheelCase& c, std::ostream* out) {
  *out << c.name;
}

class WheelTest : public AirportMapTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelTest, TheWheelZoomsAboutThePlaceUnderThePointer) {
  const WheelCase& c = GetParam();
  map.resize(c.mapSize);
  ASSERT_EQ(map.size(), c.mapSize);
  map.ResetView();
  const MapPoint elsewhere{c.place.latitude - 3, c.place.longitude + 4};
  const QPointF pointer = At(c.place.latitude, c.place.longitude);
  ASSERT_TRUE(QRectF(map.rect()).contains(pointer));

  for (int notch = 1; notch <= c.notches; ++notch) {
    const QPointF other = At(elsewhere.latitude, elsewhere.longitude);
    const double zoom = map.zoom();
    Wheel(pointer, 120);
    EXPECT_DOUBLE_EQ(map.zoom(), zoom * 1.25) << "notch " << notch;
    ExpectNear(At(c.place.latitude, c.place.longitude), pointer,
               "the place under the pointer stays, notch " + std::to_string(notch));
    ExpectNear(At(elsewhere.latitude, elsewhere.longitude) - pointer, (other - pointer) * 1.25,
               "the rest spreads from the pointer, notch " + std::to_string(notch));
  }
  for (int notch = 1; notch <= c.notches; ++notch) {
    Wheel(pointer, -120);
    ExpectNear(At(c.place.latitude, c.place.longitude), pointer,
               "the place stays on the way out, notch " + std::to_string(notch));
  }
  EXPECT_DOUBLE_EQ(map.zoom(), 1);
  ExpectNear(At(0, 0), Middle(), "the whole world in the middle again");
}

// London at the first look was the trouble: the view clung to the middle of the world and London
// left the map. Places near the edges of the world, and maps wider or taller than the world.
INSTANTIATE_TEST_SUITE_P(
    AirportMap, WheelTest,
    ::testing::Values(WheelCase{"London", kMapSize, {51.47, -0.46}, 20},
                      WheelCase{"Sydney", kMapSize, {-33.95, 151.18}, 20},
                      WheelCase{"Svalbard", kMapSize, {78.25, 15.47}, 12},
                      WheelCase{"FijiAtTheDateLine", kMapSize, {-17.76, 177.44}, 12},
                      WheelCase{"LondonOnAWideMap", QSize(640, 200), {51.47, -0.46}, 12},
                      WheelCase{"LondonOnASquareMap", QSize(300, 300), {51.47, -0.46}, 12},
                      WheelCase{"McMurdoOnASquareMap", QSize(300, 300), {-77.85, 166.67}, 12}),
    [](const auto& info) { return info.param.name; });

TEST_F(AirportMapTest, AWheelWithoutAVerticalTurnIsLeftToOthers) {
  const double zoom = map.zoom();
  QWheelEvent event(Middle(), map.mapToGlobal(Middle()), QPoint(), QPoint(120, 0), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&map, &event);
  EXPECT_FALSE(event.isAccepted());
  EXPECT_DOUBLE_EQ(map.zoom(), zoom);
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
  const QPointF corner = At(90, -180);
  Press(Qt::Key_Plus);
  for (int i = 0; i < 20; ++i) {
    Press(Qt::Key_Left);
    Press(Qt::Key_Up);
  }
  // The north-west corner of the world no further in than the whole world has it: the world fills
  // the map's width there, and leaves a strip above it.
  ExpectNear(At(90, -180), corner, "the corner of the world");
  ASSERT_EQ(corner, QPointF(0, 30));
  for (int i = 0; i < 20; ++i) {
    Press(Qt::Key_Right);
    Press(Qt::Key_Down);
  }
  ExpectNear(At(-90, 180), QPointF(kMapSize.width(), kMapSize.height()) - corner,
             "the opposite corner likewise");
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
  // In the South Atlantic, away from land.
  EXPECT_EQ(PixelAt(image, At(-15, -15)), kBase);
  EXPECT_EQ(PixelAt(image, At(-30, -15)), kMid);
  EXPECT_EQ(PixelAt(image, At(-15, -30)), kMid);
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
  map.ShowArea(centre.latitude, centre.longitude, 700);
  const QImage plain = Grab();
  map.SetCentre(centre);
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
  // Tinted between the rings, not within the inner one nor beyond the outer one (on the land of
  // Yemen and Saudi Arabia).
  for (const double radius : {150.0, 450.0, 680.0}) {
    const QPointF pos = At(centre.latitude + DegreesFor(radius), centre.longitude);
    const int change = ColourDistance(PixelAt(image, pos), PixelAt(plain, pos));
    if (radius == 450) {
      EXPECT_GT(change, 15) << radius << " NM";
    } else {
      EXPECT_EQ(change, 0) << radius << " NM";
    }
  }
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

// Against the map without the band, over the land as over the sea.
TEST_P(BandPaintTest, TheBandCoversWhatItShouldAndNothingElse) {
  const BandCase& c = GetParam();
  const QImage plain = Grab();
  map.SetCentre(c.centre);
  const QImage image = Grab();
  const auto change = [&](const MapPoint& point) {
    const QPointF pos = At(point.latitude, point.longitude);
    return ColourDistance(PixelAt(image, pos), PixelAt(plain, pos));
  };
  for (const MapPoint& point : c.tinted) {
    EXPECT_GT(change(point), 15) << point.latitude << ", " << point.longitude;
  }
  for (const MapPoint& point : c.untinted) {
    EXPECT_EQ(change(point), 0) << point.latitude << ", " << point.longitude;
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

// The land under the dots, in a light palette and a dark one.
struct PaletteCase {
  std::string name;
  QColor base;
  QColor window;
  QColor text;
  QColor mid;
  QColor highlight;
};

void PrintTo(const PaletteCase& c, std::ostream* out) {
  *out << c.name;
}

class LandPaintTest : public AirportMapTest, public ::testing::WithParamInterface<PaletteCase> {
 protected:
  void SetUp() override {
    AirportMapTest::SetUp();
    const PaletteCase& c = GetParam();
    QPalette colours;
    colours.setColor(QPalette::Base, c.base);
    colours.setColor(QPalette::Window, c.window);
    colours.setColor(QPalette::Text, c.text);
    colours.setColor(QPalette::Mid, c.mid);
    colours.setColor(QPalette::Highlight, c.highlight);
    map.setPalette(colours);
  }

  // Pixels farther from the sea's colour than the land's is: the borders' (the coasts are drawn
  // smoothly, between the two colours, and no airport or graticule line is in these views). The
  // edge of the map, where the focus frame is, is left out.
  int BorderPixels(const QImage& image, const QColor& land) const {
    const int landShade = ColourDistance(land, GetParam().base);
    const int margin = static_cast<int>(std::ceil(4 * image.devicePixelRatio()));
    int count = 0;
    for (int y = margin; y < image.height() - margin; ++y) {
      for (int x = margin; x < image.width() - margin; ++x) {
        count += ColourDistance(image.pixelColor(x, y), GetParam().base) > landShade + 10 ? 1 : 0;
      }
    }
    return count;
  }
};

TEST_P(LandPaintTest, TheLandLiesQuietlyUnderTheDots) {
  const PaletteCase& c = GetParam();
  // Britain, Ireland and the North Sea; an airport in the Midlands and one that passes.
  map.ShowArea(53, -3, 400);
  const MapPoint other{52.45, -1.75};
  const MapPoint passing{53.8, -1.6};
  map.SetAirports({other, passing});
  map.SetPassing({0, 1});
  const QImage image = Grab();

  const QColor land = PixelAt(image, At(52.2, -1.1));
  EXPECT_EQ(PixelAt(image, At(55.5, 3.0)), c.base) << "the North Sea";
  EXPECT_EQ(PixelAt(image, At(53.0, -12.0)), c.base) << "the Atlantic";
  EXPECT_EQ(PixelAt(image, At(53.4, -8.0)), land) << "Ireland";
  // Quiet: nearer the sea than the text, yet told apart from it.
  EXPECT_GE(ColourDistance(land, c.base), 8);
  EXPECT_LT(ColourDistance(land, c.base), ColourDistance(land, c.text) / 4);
  // The dots on top, plain to see on the land.
  EXPECT_GT(ColourDistance(PixelAt(image, At(other.latitude, other.longitude)), land), 60);
  EXPECT_LE(ColourDistance(PixelAt(image, At(passing.latitude, passing.longitude)), c.highlight),
            2);
}

TEST_P(LandPaintTest, TheWholeWorldShowsItsLandToo) {
  const QImage image = Grab();
  EXPECT_GE(ColourDistance(PixelAt(image, At(23, 10)), GetParam().base), 8) << "the Sahara";
  EXPECT_GE(ColourDistance(PixelAt(image, At(-82, 60)), GetParam().base), 8) << "Antarctica";
  EXPECT_GE(ColourDistance(PixelAt(image, At(-86, -179)), GetParam().base), 8)
      << "Antarctica at the date line";
  EXPECT_EQ(PixelAt(image, At(-15, -140)), GetParam().base) << "the Pacific";
}

TEST_P(LandPaintTest, BordersRunBetweenCountriesNotAtSea) {
  // Germany and its neighbours.
  map.ShowArea(50.5, 10, 300);
  const QImage europe = Grab();
  const QColor land = PixelAt(europe, At(51.0, 10.5));
  EXPECT_GT(BorderPixels(europe, land), 100);
  // The middle of the Atlantic.
  map.ShowArea(40, -40, 300);
  EXPECT_EQ(BorderPixels(Grab(), land), 0);
}

INSTANTIATE_TEST_SUITE_P(
    AirportMap, LandPaintTest,
    ::testing::Values(
        PaletteCase{"Light", kBase, kWindow, kText, kMid, kHighlight},
        PaletteCase{
            "Dark", {30, 30, 30}, {50, 50, 50}, {230, 230, 230}, {100, 100, 100}, {60, 140, 220}}),
    [](const auto& info) { return info.param.name; });

// 40,000 airports, 30 percent passing, with the band and a marked airport, on maps of two sizes:
// a change of the filters repaints the dots over the land drawn for the view; a change of view
// draws the land again, at the whole world from the coarse land, over Europe from the fine one
// with the borders.
class RedrawTimeTest : public AirportMapTest, public ::testing::WithParamInterface<QSize> {};

TEST_P(RedrawTimeTest, RepaintsFortyThousandAirportsWithinATenthOfASecond) {
  map.resize(GetParam());
  ASSERT_EQ(map.size(), GetParam());
  std::mt19937 random(20240601);
  std::uniform_real_distribution<double> latitude(-60, 75);
  std::uniform_real_distribution<double> longitude(-180, 180);
  std::bernoulli_distribution passes(0.3);
  std::vector<MapPoint> points(40000);
  const auto flags = [&] {
    std::vector<std::uint8_t> passing(points.size());
    for (std::uint8_t& flag : passing) {
      flag = passes(random) ? 1 : 0;
    }
    return passing;
  };
  for (MapPoint& point : points) {
    point = {latitude(random), longitude(random)};
  }
  map.SetAirports(std::move(points));
  map.SetPassing(flags());
  map.SetCentre(MapCentre{51.47, -0.46, 100, 1500});
  map.MarkAirport(7, u"EGLL"_s);
  const std::vector<std::uint8_t> otherFlags = flags();
  const std::vector<std::uint8_t> firstFlags = flags();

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
  // A change of view projects the airports and draws the land again.
  bool in = false;
  const auto zoomInAndOut = [this, &in] {
    in = !in;
    Press(in ? Qt::Key_Plus : Qt::Key_Minus);
  };
  bool other = false;
  const auto filterChange = [&] {
    other = !other;
    map.SetPassing(other ? otherFlags : firstFlags);
  };
  const qint64 worldFilter = best(filterChange);
  const qint64 worldZoom = best(zoomInAndOut);
  map.ShowArea(50, 10, 1200);
  const qint64 europeFilter = best(filterChange);
  const qint64 europeZoom = best(zoomInAndOut);
  std::cout << "Paint of 40000 airports on a map of " << GetParam().width() << " x "
            << GetParam().height() << ": after a filter change " << worldFilter
            << " ms (whole world), " << europeFilter << " ms (Europe); after a zoom " << worldZoom
            << " ms (whole world), " << europeZoom << " ms (Europe)\n";
  EXPECT_LT(worldFilter, 100);
  EXPECT_LT(europeFilter, 100);
  EXPECT_LT(worldZoom, 100);
  EXPECT_LT(europeZoom, 100);
}

INSTANTIATE_TEST_SUITE_P(AirportMap, RedrawTimeTest, ::testing::Values(kMapSize, QSize(960, 600)),
                         [](const auto& info) {
                           return std::to_string(info.param.width()) + "x" +
                                  std::to_string(info.param.height());
                         });

}  // namespace
}  // namespace quorvel::airports
