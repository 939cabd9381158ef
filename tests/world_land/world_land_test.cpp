// SPDX-License-Identifier: GPL-2.0-or-later
// The world's land and borders: small TopoJSON files decoded by the build as the shipped ones
// are, the flat map across the date line and round a pole, and known places on the shipped land.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "world_land/world_land.h"

namespace quorvel::world {

// Decoded from fixtures/ by the test's build (tests/world_land/CMakeLists.txt).
const ShapeTable& TwoSquares();
const ShapeTable& TwoSquaresBorder();
const ShapeTable& DateLineRings();

void PrintTo(const GridPoint& point, std::ostream* out) {
  *out << "{" << point.x << ", " << point.y << "}";
}

namespace {

std::vector<GridPoint> Points(std::span<const GridPoint> line) {
  return {line.begin(), line.end()};
}

std::vector<std::vector<GridPoint>> Lines(const ShapeTable& table) {
  std::vector<std::vector<GridPoint>> lines;
  for (std::size_t i = 0; i < table.lineCount(); ++i) {
    lines.push_back(Points(table.Line(i)));
  }
  return lines;
}

// fixtures/two_squares.json: squares A (0..4 steps) and B (4..8 steps) side by side, sharing the
// edge x = 4, which A runs north and B south (its arc backwards); A has a hole from 1 to 2. A
// step is half a degree east and a quarter of a degree north, from 10 W, 20 N.
TEST(WorldTableTest, RingsAreTheArcsJoinedDecodedFromTheirDifferences) {
  const std::vector<std::vector<GridPoint>> expected{
      {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}},
      {{1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}},
      {{4, 0}, {8, 0}, {8, 4}, {4, 4}, {4, 0}},
  };
  EXPECT_EQ(Lines(TwoSquares()), expected);
  EXPECT_EQ(TwoSquares().points().size(), 15u);
}

TEST(WorldTableTest, TheGridGivesDegrees) {
  const ShapeTable& table = TwoSquares();
  EXPECT_DOUBLE_EQ(table.Longitude({4, 0}), -8);
  EXPECT_DOUBLE_EQ(table.Latitude({4, 0}), 20);
  EXPECT_DOUBLE_EQ(table.Longitude({0, 4}), -10);
  EXPECT_DOUBLE_EQ(table.Latitude({0, 4}), 21);
}

TEST(WorldTableTest, BordersAreTheArcsThatTwoGeometriesShare) {
  // The third country has no shape; the coasts of A and B belong to one each.
  const std::vector<std::vector<GridPoint>> expected{{{4, 0}, {4, 4}}};
  EXPECT_EQ(Lines(TwoSquaresBorder()), expected);
}

struct PlaceCase {
  std::string name;
  double latitude;
  double longitude;
  bool inside;
};

void PrintTo(const PlaceCase& c, std::ostream* out) {
  *out << c.name;
}

class TwoSquaresTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(TwoSquaresTest, InsideAnOddNumberOfRings) {
  const FlatShapes shapes(TwoSquares(), FlatShapes::Kind::Rings);
  EXPECT_EQ(shapes.Contains(GetParam().latitude, GetParam().longitude), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(WorldTable, TwoSquaresTest,
                         ::testing::Values(PlaceCase{"InA", 20.75, -9.75, true},
                                           PlaceCase{"InTheHoleOfA", 20.375, -9.25, false},
                                           PlaceCase{"InB", 20.5, -7, true},
                                           PlaceCase{"WestOfBoth", 20.5, -11, false},
                                           PlaceCase{"EastOfBoth", 20.5, -5.5, false},
                                           PlaceCase{"NorthOfBoth", 21.5, -9, false}),
                         [](const auto& info) { return info.param.name; });

// fixtures/date_line.json, in whole degrees: an island from 170 E to 170 W between 10 and 20 N,
// and a ring round the south pole near 70 S, crossing the date line once, with a hole without
// area along 89 S (as the shipped land has one along its southern edge).
class DateLineTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(DateLineTest, ShapesAcrossTheDateLineAndRoundThePoleAreWhole) {
  const FlatShapes shapes(DateLineRings(), FlatShapes::Kind::Rings);
  EXPECT_EQ(shapes.Contains(GetParam().latitude, GetParam().longitude), GetParam().inside);
}

INSTANTIATE_TEST_SUITE_P(
    FlatShapes, DateLineTest,
    ::testing::Values(PlaceCase{"IslandWestOfTheDateLine", 15, 175, true},
                      PlaceCase{"IslandEastOfTheDateLine", 15, -175, true},
                      PlaceCase{"WestOfTheIsland", 15, 165, false},
                      PlaceCase{"EastOfTheIsland", 15, -165, false},
                      PlaceCase{"OppositeTheIsland", 15, 0, false},
                      PlaceCase{"NorthOfTheIsland", 25, 179.5, false},
                      PlaceCase{"NearTheSouthPole", -89.5, 0, true},
                      PlaceCase{"SouthPoleAtTheDateLineWest", -85, 179.5, true},
                      PlaceCase{"SouthPoleAtTheDateLineEast", -85, -179.5, true},
                      PlaceCase{"PoleRingWhereItReachesNorth", -66, -90, true},
                      PlaceCase{"NorthOfThePoleRing", -66, 0, false},
                      PlaceCase{"SouthernOcean", -60, 90, false}),
    [](const auto& info) { return info.param.name; });

TEST(FlatShapesTest, LinesRunOnAcrossTheDateLineAndARingRoundAPoleClosesAlongIt) {
  const FlatShapes rings(DateLineRings(), FlatShapes::Kind::Rings);
  ASSERT_EQ(rings.lines().size(), 2u) << "the ring without area is left out";
  for (const FlatLine& line : rings.lines()) {
    for (std::size_t i = 1; i < line.points.size(); ++i) {
      const FlatPoint& a = line.points[i - 1];
      const FlatPoint& b = line.points[i];
      // Only the edge along the pole spans the world.
      if (std::abs(a.latitude) != 90 || a.latitude != b.latitude) {
        EXPECT_LE(std::abs(b.longitude - a.longitude), 180) << i;
      }
    }
    EXPECT_DOUBLE_EQ(line.points.front().longitude, line.points.back().longitude);
    EXPECT_DOUBLE_EQ(line.points.front().latitude, line.points.back().latitude);
  }
  const FlatLine& island = rings.lines()[0];
  EXPECT_DOUBLE_EQ(island.west, 170);
  EXPECT_DOUBLE_EQ(island.east, 190);
  const FlatLine& pole = rings.lines()[1];
  EXPECT_DOUBLE_EQ(pole.south, -90);
  EXPECT_DOUBLE_EQ(pole.east - pole.west, 360);

  // As lines, nothing is added: the pole belongs to rings alone.
  const FlatShapes lines(DateLineRings(), FlatShapes::Kind::Lines);
  EXPECT_EQ(lines.lines()[1].points.size(), DateLineRings().Line(1).size());
  EXPECT_GT(lines.lines()[1].south, -90);
}

// The shipped tables.
struct TableCase {
  std::string name;
  const ShapeTable& (*table)();
};

void PrintTo(const TableCase& c, std::ostream* out) {
  *out << c.name;
}

class LandTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(LandTableTest, EveryRingClosesOnTheWorld) {
  const ShapeTable& table = GetParam().table();
  ASSERT_GT(table.lineCount(), 0u);
  for (std::size_t i = 0; i < table.lineCount(); ++i) {
    const std::span<const GridPoint> ring = table.Line(i);
    ASSERT_GE(ring.size(), 4u) << "ring " << i;
    EXPECT_EQ(ring.front(), ring.back()) << "ring " << i;
  }
  for (const GridPoint& point : table.points()) {
    ASSERT_LE(std::abs(table.Longitude(point)), 180) << point.x;
    ASSERT_LE(std::abs(table.Latitude(point)), 90) << point.y;
  }
}

INSTANTIATE_TEST_SUITE_P(World, LandTableTest,
                         ::testing::Values(TableCase{"Land", &Land},
                                           TableCase{"CoarseLand", &CoarseLand}),
                         [](const auto& info) { return info.param.name; });

TEST(LandTableTest, TheCoarseLandHasFewerPositions) {
  EXPECT_LT(CoarseLand().points().size() * 5, Land().points().size());
}

// Places well away from any coast, on land or at sea at either scale.
class KnownPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(KnownPlaceTest, OnLandOrAtSeaAtBothScales) {
  const PlaceCase& c = GetParam();
  for (const auto& [name, table] : {std::pair{"1:50m", &Land}, std::pair{"1:110m", &CoarseLand}}) {
    const FlatShapes land(table(), FlatShapes::Kind::Rings);
    EXPECT_EQ(land.Contains(c.latitude, c.longitude), c.inside) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    World, KnownPlaceTest,
    ::testing::Values(
        PlaceCase{"London", 51.507, -0.128, true}, PlaceCase{"Paris", 48.857, 2.352, true},
        PlaceCase{"Sahara", 23, 10, true}, PlaceCase{"Sydney", -33.87, 151.21, true},
        PlaceCase{"Iceland", 64.9, -18.6, true}, PlaceCase{"Madagascar", -19, 46.7, true},
        PlaceCase{"Tasmania", -42, 146.6, true}, PlaceCase{"Hawaii", 19.6, -155.5, true},
        PlaceCase{"Greenland", 72, -40, true},
        PlaceCase{"ChukotkaEastOfTheDateLine", 66.5, -175, true},
        PlaceCase{"Antarctica", -82, 30, true},
        PlaceCase{"AntarcticaAtTheDateLineWest", -86, 179.9, true},
        PlaceCase{"AntarcticaAtTheDateLineEast", -86, -179.9, true},
        PlaceCase{"SouthPole", -89.9, 0, true}, PlaceCase{"MidAtlantic", 30, -40, false},
        PlaceCase{"Mediterranean", 35, 18, false}, PlaceCase{"NorthSea", 56, 3, false},
        PlaceCase{"IrishSea", 53.8, -5.2, false}, PlaceCase{"Baltic", 58, 20, false},
        PlaceCase{"BlackSea", 43, 34, false}, PlaceCase{"CaspianSea", 42, 51, false},
        PlaceCase{"HudsonBay", 60, -85, false}, PlaceCase{"Pacific", 0, -150, false},
        PlaceCase{"BeringSea", 58, -178, false}, PlaceCase{"ArcticOcean", 86, 0, false}),
    [](const auto& info) { return info.param.name; });

// Whether the segments ab and cd cross, on the flat map.
bool Cross(FlatPoint a, FlatPoint b, FlatPoint c, FlatPoint d) {
  const auto side = [](FlatPoint p, FlatPoint q, FlatPoint r) {
    return (q.longitude - p.longitude) * (r.latitude - p.latitude) -
           (q.latitude - p.latitude) * (r.longitude - p.longitude);
  };
  return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

struct JourneyCase {
  std::string name;
  FlatPoint from;
  FlatPoint to;
  bool crossesABorder;
};

void PrintTo(const JourneyCase& c, std::ostream* out) {
  *out << c.name;
}

class BorderTest : public ::testing::TestWithParam<JourneyCase> {};

TEST_P(BorderTest, AStraightLineCrossesABorderBetweenCountriesOnly) {
  const JourneyCase& c = GetParam();
  const FlatShapes borders(Borders(), FlatShapes::Kind::Lines);
  bool crosses = false;
  for (const FlatLine& line : borders.lines()) {
    for (std::size_t i = 1; i < line.points.size() && !crosses; ++i) {
      crosses = Cross(c.from, c.to, line.points[i - 1], line.points[i]);
    }
  }
  EXPECT_EQ(crosses, c.crossesABorder);
}

// Positions as {longitude, latitude}.
INSTANTIATE_TEST_SUITE_P(
    World, BorderTest,
    ::testing::Values(JourneyCase{"ParisToBerlin", {2.35, 48.86}, {13.40, 52.52}, true},
                      JourneyCase{"MadridToLisbon", {-3.70, 40.42}, {-9.14, 38.72}, true},
                      JourneyCase{"DelhiToKathmandu", {77.21, 28.61}, {85.32, 27.72}, true},
                      JourneyCase{"LondonToEdinburgh", {-0.13, 51.51}, {-3.19, 55.95}, false},
                      JourneyCase{"LyonToToulouse", {4.84, 45.76}, {1.44, 43.60}, false},
                      JourneyCase{"AcrossTheAtlantic", {-40, 30}, {-30, 35}, false},
                      JourneyCase{"AcrossAustralia", {115.86, -31.95}, {151.21, -33.87}, false}),
    [](const auto& info) { return info.param.name; });

TEST(BorderTableTest, BordersAreOnTheWorld) {
  const ShapeTable& table = Borders();
  ASSERT_GT(table.lineCount(), 0u);
  for (std::size_t i = 0; i < table.lineCount(); ++i) {
    EXPECT_GE(table.Line(i).size(), 2u) << "line " << i;
  }
  for (const GridPoint& point : table.points()) {
    ASSERT_LE(std::abs(table.Longitude(point)), 180) << point.x;
    ASSERT_LE(std::abs(table.Latitude(point)), 90) << point.y;
  }
}

}  // namespace
}  // namespace quorvel::world
