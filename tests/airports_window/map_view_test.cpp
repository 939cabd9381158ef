// SPDX-License-Identifier: GPL-2.0-or-later
// MapView as plain geometry: zooming about a point keeps it where it is, anywhere on the world and
// in views of any shape; the limits of the view; fitting a box; the projection both ways.
#include <gtest/gtest.h>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "airports_window/map_view.h"

namespace quorvel::airports {
namespace {

constexpr double kWheelNotch = 1.25;

MapView ViewOfSize(QSizeF size) {
  MapView view;
  view.SetSize(size);
  return view;
}

// Where the edges of the world lie from the middle of the view, in pixels: west, east, north,
// south, each positive on its own side.
std::vector<double> EdgesFromMiddle(const MapView& view) {
  const QPointF middle(view.size().width() / 2, view.size().height() / 2);
  const QPointF northWest = view.ToWidget(90, -180);
  const QPointF southEast = view.ToWidget(-90, 180);
  return {middle.x() - northWest.x(), southEast.x() - middle.x(), middle.y() - northWest.y(),
          southEast.y() - middle.y()};
}

struct ShapeCase {
  std::string name;
  QSizeF size;
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
  *out << c.name;
}

const auto kShapes =
    ::testing::Values(ShapeCase{"Wide", {640, 200}}, ShapeCase{"Map", {480, 300}},
                      ShapeCase{"Square", {300, 300}}, ShapeCase{"Tall", {200, 500}});

class MapViewShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// From the whole world, thirty notches in about each of a grid of positions reaching to the edges
// and the corners of the world, and the same notches out.
TEST_P(MapViewShapeTest, ZoomingAboutAPositionOfTheWorldKeepsItWhereItIs) {
  for (const double latitude : {-89.0, -60.0, 0.0, 51.5, 89.0}) {
    for (const double longitude : {-179.5, -100.0, 0.0, 100.0, 179.5}) {
      MapView view = ViewOfSize(GetParam().size);
      const QPointF anchor = view.ToWidget(latitude, longitude);
      const std::string where = std::to_string(latitude) + ", " + std::to_string(longitude);
      for (int notch = 1; notch <= 30; ++notch) {
        const double zoomBefore = view.zoom();
        view.ZoomAbout(kWheelNotch, anchor);
        const QPointF now = view.ToWidget(latitude, longitude);
        ASSERT_NEAR(now.x(), anchor.x(), 1e-6) << where << ", notch " << notch;
        ASSERT_NEAR(now.y(), anchor.y(), 1e-6) << where << ", notch " << notch;
        ASSERT_DOUBLE_EQ(view.zoom(), std::min(zoomBefore * kWheelNotch, MapView::kMaxZoom));
      }
      for (int notch = 1; notch <= 30; ++notch) {
        view.ZoomAbout(1 / kWheelNotch, anchor);
      }
      EXPECT_DOUBLE_EQ(view.zoom(), 1) << where;
      EXPECT_DOUBLE_EQ(view.centre().latitude, 0) << where;
      EXPECT_DOUBLE_EQ(view.centre().longitude, 0) << where;
    }
  }
}

TEST_P(MapViewShapeTest, TheWorldsEdgeComesNoNearerTheMiddleThanInTheWholeWorld) {
  MapView view = ViewOfSize(GetParam().size);
  const std::vector<double> whole = EdgesFromMiddle(view);
  for (const double zoom : {1.5, 4.0, 60.0}) {
    for (const QPointF push : {QPointF(1e6, 0), QPointF(-1e6, 0), QPointF(0, 1e6), QPointF(0, -1e6),
                               QPointF(1e6, 1e6)}) {
      view.SetView(zoom, 0, 0);
      view.PanBy(push);
      const std::vector<double> edges = EdgesFromMiddle(view);
      for (std::size_t side = 0; side < edges.size(); ++side) {
        EXPECT_GE(edges[side], whole[side] - 1e-9) << "zoom " << zoom << ", side " << side;
      }
      // Pushed as far as it goes, the edge it was pushed toward lies where the whole world has it.
      const std::size_t pushedSide = push.x() > 0 ? 0 : push.x() < 0 ? 1 : push.y() > 0 ? 2 : 3;
      EXPECT_NEAR(edges[pushedSide], whole[pushedSide], 1e-6) << "zoom " << zoom;
    }
  }
}

TEST_P(MapViewShapeTest, TheWholeWorldSitsInTheMiddleAndFitsTheView) {
  const MapView view = ViewOfSize(GetParam().size);
  const QSizeF size = GetParam().size;
  const QRectF world = view.WorldToWidget().mapRect(MapView::kWorld);
  EXPECT_NEAR(world.center().x(), size.width() / 2, 1e-9);
  EXPECT_NEAR(world.center().y(), size.height() / 2, 1e-9);
  EXPECT_LE(world.width(), size.width() + 1e-9);
  EXPECT_LE(world.height(), size.height() + 1e-9);
  EXPECT_TRUE(std::abs(world.width() - size.width()) < 1e-9 ||
              std::abs(world.height() - size.height()) < 1e-9);
}

INSTANTIATE_TEST_SUITE_P(MapView, MapViewShapeTest, kShapes,
                         [](const auto& info) { return info.param.name; });

TEST(MapViewTest, ToMapUndoesToWidgetAndTheTransformAgrees) {
  MapView view = ViewOfSize({480, 300});
  view.SetView(7, 48, 11);
  for (const QPointF position : {QPointF(11, 48), QPointF(9.5, 47.2), QPointF(12.25, 49.1)}) {
    const QPointF drawn = view.ToWidget(position.y(), position.x());
    const MapPoint back = view.ToMap(drawn);
    EXPECT_NEAR(back.latitude, position.y(), 1e-9);
    EXPECT_NEAR(back.longitude, position.x(), 1e-9);
    const QPointF mapped = view.WorldToWidget().map(position);
    EXPECT_NEAR(mapped.x(), drawn.x(), 1e-9);
    EXPECT_NEAR(mapped.y(), drawn.y(), 1e-9);
  }
  const QRectF visible = view.VisibleWorld();
  const MapPoint topLeft = view.ToMap({0, 0});
  const MapPoint bottomRight = view.ToMap({480, 300});
  EXPECT_NEAR(visible.left(), topLeft.longitude, 1e-9);
  EXPECT_NEAR(visible.right(), bottomRight.longitude, 1e-9);
  EXPECT_NEAR(visible.top(), bottomRight.latitude, 1e-9);
  EXPECT_NEAR(visible.bottom(), topLeft.latitude, 1e-9);
}

TEST(MapViewTest, FitPutsTheBoxInTheMiddleAsLargeAsTheViewTakesIt) {
  MapView view = ViewOfSize({480, 300});
  // As wide as high: the height decides in this 8:5 view.
  const QRectF box(QPointF(-0.5, 51), QPointF(0.5, 52));
  EXPECT_TRUE(view.Fit(box, 1.05));
  const QRectF drawn = view.WorldToWidget().mapRect(box);
  EXPECT_NEAR(drawn.center().x(), 240, 1e-9);
  EXPECT_NEAR(drawn.center().y(), 150, 1e-9);
  EXPECT_NEAR(drawn.height(), 300 / 1.05, 1e-9);
  EXPECT_LT(drawn.width(), 480);
  EXPECT_FALSE(view.Fit(box, 1.05)) << "the same fit again changes nothing";

  // A point has no size: as far in as the map goes.
  EXPECT_TRUE(view.Fit(QRectF(QPointF(10, 10), QSizeF(0, 0)), 1.05));
  EXPECT_DOUBLE_EQ(view.zoom(), MapView::kMaxZoom);
}

TEST(MapViewTest, ZoomStopsAtItsLimitsAndNonsenseIsIgnored) {
  MapView view = ViewOfSize({480, 300});
  EXPECT_FALSE(view.ZoomAbout(0.5, {240, 150})) << "no further out than the whole world";
  EXPECT_TRUE(view.SetView(1e9, 0, 0));
  EXPECT_DOUBLE_EQ(view.zoom(), MapView::kMaxZoom);
  EXPECT_FALSE(view.ZoomAbout(2, {100, 100}));
  EXPECT_FALSE(view.SetView(std::numeric_limits<double>::quiet_NaN(), 10, 10));
  EXPECT_FALSE(view.SetView(2, std::numeric_limits<double>::infinity(), 10));
  EXPECT_DOUBLE_EQ(view.zoom(), MapView::kMaxZoom);

  // A view of no size draws nothing and moves nowhere.
  MapView empty;
  EXPECT_FALSE(empty.ZoomAbout(2, {0, 0}));
  EXPECT_FALSE(empty.PanBy({10, 10}));
  EXPECT_TRUE(empty.VisibleWorld().isNull());
}

}  // namespace
}  // namespace quorvel::airports
