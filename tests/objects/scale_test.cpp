// The numbers of the coordinate system: the mapping to pixels, the grid
// step, and the automatic window with its margins.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "objects/scale.h"

namespace {

using formula::Real;
using objects::Extent;
using objects::Window;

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

TEST(Ticks, StepAndAlignment) {
  struct {
    Real range, step;
  } cases[] = {
      {10, 1},      {50, 10},       {3, 0.1L},      {4.5L, 1},      {4, 1},  // the -2..2 window
      {3.9L, 0.1L}, {100, 10},      {0.5L, 0.1L},   {1e-3L, 1e-4L}, {30, 1},
      {40, 10},     {1e20L, 1e19L}, {2e-5L, 1e-6L},
  };
  // Exact powers of ten (as the literals round them), not a product that
  // collected the rounding of every step.
  for (const auto& c : cases)
    EXPECT_EQ(objects::TickStep(c.range), c.step) << static_cast<double>(c.range);
  EXPECT_EQ(objects::AlignDown(-5.5L, 1), -5);  // toward zero
  EXPECT_EQ(objects::AlignDown(5.5L, 2), 4);
  EXPECT_EQ(objects::AlignDown(-0.25L, 1), 0);
  // An infinite range still gives an answer.
  EXPECT_GT(objects::TickStep(INFINITY), 0);
}

TEST(AutoScale, ConstantFunctionsGetARangeAroundTheirValue) {
  const int W = 361, H = 401;
  struct {
    Real y, lo, hi;  // the y range before the margins
  } cases[] = {{3, 1.5L, 4.5L}, {-3, -4.5L, -1.5L}, {0, -1, 1}};
  for (const auto& c : cases) {
    const std::vector<Extent> extents = {{-5, 5, c.y, c.y}};
    const Window w = objects::ScaleFromExtents(extents, W, H);
    const Real max_y = c.hi + 5 * (c.hi - c.lo) / H;
    EXPECT_EQ(w.MaxY, max_y) << static_cast<double>(c.y);
    EXPECT_EQ(w.MinY, c.lo - 5 * (max_y - c.lo) / H) << static_cast<double>(c.y);
  }
}

TEST(AutoScale, MarginsOfAboutFivePixels) {
  Window w{-5, 5, -1, 1};
  objects::AddMargins(w, 361, 401);
  EXPECT_EQ(w.MaxX, 5 + Real(50) / 361);
  EXPECT_EQ(w.MinX, -5 - 5 * (10 + Real(50) / 361) / 361);
  // The extreme points land about five pixels inside the edges.
  EXPECT_EQ(objects::ScreenX(w, 361, 5), 361 - 5);
  EXPECT_EQ(objects::ScreenX(w, 361, -5), 5);
}

TEST(AutoScale, TheWindowEnclosesAllExtents) {
  const std::vector<Extent> extents = {{-1, 2, 0, 4}, {-3, 1, -2, 1}, {0, 5, 1, 2}};
  Window want{-3, 5, -2, 4};
  objects::AddMargins(want, 361, 401);
  EXPECT_EQ(objects::ScaleFromExtents(extents, 361, 401), want);
}

}  // namespace
