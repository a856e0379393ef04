// The numbers of the coordinate system: the grid step, and the automatic
// window with its margins (its mapping to pixels is pointing_test.cpp's).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "objects/scale.h"

namespace {

using formula::Real;
using objects::Extent;
using objects::Window;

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
