// Pointing at the graph window: the mapping of world points to pixels and
// of pixels to world points (each the other's inverse over every pixel of
// ordinary windows), and the polar angle of a point.
#include "objects/pointing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using formula::Real;
using objects::Window;
constexpr Real kPi = std::numbers::pi_v<Real>;

TEST(ScreenMapping, RoundsHalvesToEvenAndHoldsFarPoints) {
  const Window w{0, 10, 0, 10};
  struct {
    Real v;
    int x, y;  // with W = H = 10
  } cases[] = {
      {0, 0, 10},   // MinX column 0, MinY row H
      {10, 10, 0},  // MaxX column W, MaxY row 0
      {2.5, 2, 8},  // halves go to the even neighbour
      {3.5, 4, 6},
      {-0.5, 0, 10},  // -0.5 rounds to -0 (row H - 0)
      {2.6, 3, 7},
      {1e6, 30000, 10 - 30000},  // far beyond the window: held at 30000 pixels
      {-1e6, -30000, 10 + 30000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(objects::ScreenX(w, 10, c.v), c.x) << static_cast<double>(c.v);
    EXPECT_EQ(objects::ScreenY(w, 10, c.v), c.y) << static_cast<double>(c.v);
  }
  // A point a million units outside a window 10 wide, on the real graph area.
  const Window def{-5, 5, -5, 5};
  EXPECT_EQ(objects::ScreenX(def, 361, 1e6), 30000);
  EXPECT_EQ(objects::ScreenX(def, 361, -1e6), -30000);
  EXPECT_EQ(objects::ScreenX(def, 361, 0), 180);  // 180.5 rounds to even
  EXPECT_EQ(objects::ScreenY(def, 401, 0), 201);  // 401 - 200 (200.5 rounds to 200)
}

TEST(ScreenMapping, AnEmptyWindowGivesAFarPointNotGarbage) {
  const Window flat{1, 1, 2, 2};
  EXPECT_EQ(objects::ScreenX(flat, 361, 1), 30000);  // 0/0
  EXPECT_EQ(objects::ScreenY(flat, 401, 2), 401 + 30000);
}

TEST(ScreenMapping, TheFastMapperGivesTheExactMapping) {
  // Exact halves, the held range, windows far from 0 and tiny ones, and a
  // sweep of ordinary points.
  const Window windows[] = {{-5, 5, -5, 5},
                            {0, 10, 0, 10},
                            {1e6L, 1e6L + 10, -1e-3L, 1e-3L},
                            {-1e-12L, 1e-12L, 3, 3 + 1e-15L},
                            {-5.14L, 5.13L, -4.4e17L, 5.4e15L}};
  for (const Window& w : windows) {
    const objects::PixelMapper map(w, 361, 401);
    std::vector<Real> xs = {
        w.MinX,    w.MaxX, (w.MinX + w.MaxX) / 2, 0, 1e6, -1e6, 1e300L, -1e300L, INFINITY,
        -INFINITY, NAN};
    for (int i = -400; i <= 800; ++i) xs.push_back(w.MinX + (w.MaxX - w.MinX) * i / 722);
    for (Real x : xs) EXPECT_EQ(map.X(x), objects::ScreenX(w, 361, x)) << static_cast<double>(x);
    std::vector<Real> ys = {w.MinY, w.MaxY, 0, 1e6, -1e6, NAN};
    for (int i = -400; i <= 800; ++i) ys.push_back(w.MinY + (w.MaxY - w.MinY) * i / 802);
    for (Real y : ys) EXPECT_EQ(map.Y(y), objects::ScreenY(w, 401, y)) << static_cast<double>(y);
  }
}

TEST(PixelMapping, TheCornersOfTheAreaAreTheWindowsBounds) {
  const Window w{-5, 5, -2, 6};
  EXPECT_EQ(objects::PixelToWorld(w, 361, 401, 0, 0), (objects::WorldPoint{-5, 6}));
  EXPECT_EQ(objects::PixelToWorld(w, 361, 401, 361, 401), (objects::WorldPoint{5, -2}));
  // The centre of an even area over a symmetric window is the origin itself.
  EXPECT_EQ(objects::PixelToWorld({-5, 5, -5, 5}, 100, 100, 50, 50), (objects::WorldPoint{0, 0}));
  EXPECT_EQ(objects::WorldToPixel(w, 361, 401, -5, 6), (objects::Pixel{0, 0}));
  EXPECT_EQ(objects::WorldToPixel(w, 361, 401, 5, -2), (objects::Pixel{361, 401}));
  // Rows count down from the top: one row up is one step of y up.
  EXPECT_NEAR(objects::WorldY(w, 401, 400) - objects::WorldY(w, 401, 401), Real(8) / 401, 1e-18L);
}

// What features that move the window about the pointer rely on: the pixel of
// a pixel's world point is that pixel, and the world point of a point's pixel
// lies within half a pixel of it.
TEST(PixelMapping, BothWaysAreInversesOverEveryPixel) {
  const Window windows[] = {{-5, 5, -5, 5},
                            {0, 361, 0, 401},                     // one unit a pixel
                            {-0.3L, 0.7L, 1e-9L, 2e-9L},          // tiny
                            {1e6L, 1e6L + 1e-3L, -1e12L, 1e12L},  // far from 0, and huge
                            {-4.4e17L, 5.4e15L, -5.14L, 5.13L}};
  for (const int W : {361, 100}) {
    const int H = W == 361 ? 401 : 77;
    for (const Window& w : windows) {
      SCOPED_TRACE(::testing::Message() << double(w.MinX) << ".." << double(w.MaxX) << " W " << W);
      const Real half_x = (w.MaxX - w.MinX) / W / 2, half_y = (w.MaxY - w.MinY) / H / 2;
      for (int c = 0; c <= W; ++c) {
        ASSERT_EQ(objects::ScreenX(w, W, objects::WorldX(w, W, c)), c);
        const Real x = w.MinX + (w.MaxX - w.MinX) * (c + 0.3L) / W;
        ASSERT_LE(std::fabs(objects::WorldX(w, W, objects::ScreenX(w, W, x)) - x),
                  half_x * 1.000001L);
      }
      for (int r = 0; r <= H; ++r) {
        ASSERT_EQ(objects::ScreenY(w, H, objects::WorldY(w, H, r)), r);
        const Real y = w.MinY + (w.MaxY - w.MinY) * (r + 0.7L) / H;
        ASSERT_LE(std::fabs(objects::WorldY(w, H, objects::ScreenY(w, H, y)) - y),
                  half_y * 1.000001L);
      }
    }
  }
}

TEST(PolarAngle, ByQuadrantAndOnTheAxes) {
  struct Case {
    Real x, y, angle;
  } cases[] = {
      {0, 0, 0},                     // the origin
      {0, 2, kPi / 2},               // on the axes
      {0, -2, 3 * kPi / 2},          //
      {3, 0, 0},                     //
      {-3, 0, kPi},                  //
      {1, 1, kPi / 4},               // first quadrant
      {-1, 1, 3 * kPi / 4},          // second
      {-1, -1, 5 * kPi / 4},         // third
      {1, -1, 7 * kPi / 4},          // fourth: below 2 pi
      {-1e-3000L, -1, 3 * kPi / 2},  // just beside the negative y axis (|y| / |x| overflows)
  };
  for (const Case& c : cases)
    EXPECT_NEAR(objects::PolarAngle(c.x, c.y), c.angle, 1e-18L)
        << double(c.x) << "," << double(c.y);
  // The rotation by two picked pixels turns by the difference of their
  // angles: from (1, 0) to (0, 1) a quarter turn, the other way round back.
  const Window w{-5, 5, -5, 5};
  const objects::WorldPoint a = objects::PixelToWorld(w, 100, 100, 60, 50);
  const objects::WorldPoint b = objects::PixelToWorld(w, 100, 100, 50, 40);
  EXPECT_NEAR(objects::PolarAngle(b.x, b.y) - objects::PolarAngle(a.x, a.y), kPi / 2, 1e-18L);
  EXPECT_NEAR(objects::PolarAngle(a.x, a.y) - objects::PolarAngle(b.x, b.y), -kPi / 2, 1e-18L);
}

}  // namespace
