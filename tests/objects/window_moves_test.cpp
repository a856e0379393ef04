// Moving the window: the zoom factor of the wheel's notches, zooming about a
// pixel (its world point stays under it) and about the centre, panning by
// whole pixels, the limits of a window that may be shown, and the history
// of the windows shown (and the scale's use of it).
#include "objects/window_moves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "objects/scale.h"

namespace {

using formula::Real;
using objects::Window;

constexpr int kW = 361, kH = 401;  // the graph area of every screen but CGA's

// Ordinary windows and awkward ones: off centre, far from the origin, tiny,
// huge, with ranges that are no binary fractions.
const std::vector<Window> kWindows = {
    {-5, 5, -5, 5},
    {-5.126185754710386L, 5.138504155124654L, -4.897749891153988L, 1.9012957595804232L},
    {1e6L, 1e6L + 0.37L, -2e-3L, 7e-3L},
    {-1e-20L, 3e-20L, 123.25L, 123.5L},
    {-4e98L, 2e98L, -1e90L, 1e90L},
};

Real PixelWidth(const Window& w) {
  return (w.MaxX - w.MinX) / kW;
}
Real PixelHeight(const Window& w) {
  return (w.MaxY - w.MinY) / kH;
}

TEST(WindowZoom, TheFactorIsTheRootOfTwoPerNotch) {
  const Real root2 = std::sqrt(Real(2));
  EXPECT_EQ(objects::ZoomFactor(0), 1);
  EXPECT_EQ(objects::ZoomFactor(1), root2);
  EXPECT_EQ(objects::ZoomFactor(-1), 1 / root2);
  EXPECT_EQ(objects::ZoomFactor(2), 2);  // whole powers of two are exact
  EXPECT_EQ(objects::ZoomFactor(-6), Real(0.125));
  EXPECT_EQ(objects::ZoomFactor(3), 2 * root2);
  // A wheel spun hard counts as kMaxNotches at once.
  EXPECT_EQ(objects::ZoomFactor(1000), objects::ZoomFactor(objects::kMaxNotches));
  EXPECT_EQ(objects::ZoomFactor(-1000), 1 / Real(256));
}

// The world point under the pointer stays under the same pixel, and each
// range changes by the factor.
TEST(WindowZoom, AboutAPixelKeepsItsWorldPointUnderIt) {
  const int pixels[][2] = {{0, 0}, {kW, kH}, {180, 200}, {17, 389}, {300, 3}};
  for (const Window& w : kWindows) {
    for (const auto& px : pixels) {
      for (int notches : {1, -1, 3, -4}) {
        const objects::WorldPoint p = objects::PixelToWorld(w, kW, kH, px[0], px[1]);
        const Window z = objects::ZoomAboutPixel(w, kW, kH, px[0], px[1], notches);
        const Real f = objects::ZoomFactor(notches);
        EXPECT_EQ(objects::WorldToPixel(z, kW, kH, p.x, p.y), (objects::Pixel{px[0], px[1]}))
            << notches;
        const objects::WorldPoint q = objects::PixelToWorld(z, kW, kH, px[0], px[1]);
        EXPECT_LE(std::fabs(q.x - p.x), PixelWidth(z) * 1e-6L);
        EXPECT_LE(std::fabs(q.y - p.y), PixelHeight(z) * 1e-6L);
        EXPECT_NEAR(double((w.MaxX - w.MinX) / (z.MaxX - z.MinX) / f), 1.0, 1e-12);
        EXPECT_NEAR(double((w.MaxY - w.MinY) / (z.MaxY - z.MinY) / f), 1.0, 1e-12);
      }
    }
  }
}

TEST(WindowZoom, AboutTheCentreKeepsTheCentre) {
  for (const Window& w : kWindows) {
    const Window z = objects::ZoomAboutCentre(w, 1);
    EXPECT_NEAR(double(((z.MinX + z.MaxX) / 2 - (w.MinX + w.MaxX) / 2) / PixelWidth(w)), 0, 1e-6);
    EXPECT_NEAR(double(((z.MinY + z.MaxY) / 2 - (w.MinY + w.MaxY) / 2) / PixelHeight(w)), 0, 1e-6);
    EXPECT_NEAR(double((w.MaxX - w.MinX) / (z.MaxX - z.MinX)), std::sqrt(2.0), 1e-12);
  }
  // Two notches in and two out give the window back (powers of two are exact).
  const Window w{-5, 5, -5, 5};
  EXPECT_EQ(objects::ZoomAboutCentre(objects::ZoomAboutCentre(w, 2), -2), w);
  EXPECT_EQ(objects::ZoomAboutCentre(w, 2), (Window{-2.5, 2.5, -2.5, 2.5}));
}

// A drag of dx, dy pixels moves every bound by dx pixel widths and dy pixel
// heights: the world point under a pixel is then under the pixel dx, dy on.
TEST(WindowPan, MovesByWholePixels) {
  const int moves[][2] = {{1, 0}, {0, -1}, {100, -50}, {-361, 401}, {-7, 13}, {2000, -3000}};
  for (const Window& w : kWindows) {
    for (const auto& m : moves) {
      const int dx = m[0], dy = m[1];
      const Window p = objects::PanByPixels(w, kW, kH, dx, dy);
      EXPECT_NEAR(double((w.MinX - p.MinX) / PixelWidth(w)), dx, 1e-3);
      EXPECT_NEAR(double((w.MaxX - p.MaxX) / PixelWidth(w)), dx, 1e-3);
      EXPECT_NEAR(double((p.MinY - w.MinY) / PixelHeight(w)), dy, 1e-3);
      EXPECT_NEAR(double((p.MaxY - w.MaxY) / PixelHeight(w)), dy, 1e-3);
      for (const auto& px : {objects::Pixel{0, 0}, objects::Pixel{180, 200}}) {
        const objects::WorldPoint under = objects::PixelToWorld(w, kW, kH, px.column, px.row);
        EXPECT_EQ(objects::WorldToPixel(p, kW, kH, under.x, under.y),
                  (objects::Pixel{px.column + dx, px.row + dy}));
      }
    }
    EXPECT_EQ(objects::PanByPixels(w, kW, kH, 0, 0), w) << "to the last digit";
  }
}

TEST(WindowLimits, AWindowIsShownOnlyWhileItsPixelsStayApart) {
  struct {
    Window w;
    bool usable;
  } cases[] = {
      {{-5, 5, -5, 5}, true},
      {{-1e99L, 1e99L, 0, 1}, true},
      {{-1e100L, 0, 0, 1}, false},  // a bound is undefined
      {{0, 1, 0, 2e100L}, false},
      {{1, 1, 0, 1}, false},  // an empty range
      {{2, 1, 0, 1}, false},
      {{0, 1, NAN, 1}, false},
      {{1e6L, 1e6L + 1e-6L, 0, 1}, true},
      {{1e6L, 1e6L + 1e-8L, 0, 1}, false},  // pixels 1e-13 of their coordinates apart
      {{-1e-80L, 1e-80L, 0, 1}, true},
      {{-1e-95L, 1e-95L, 0, 1}, false},  // below the dot grid's smallest step
  };
  for (const auto& c : cases) EXPECT_EQ(objects::UsableWindow(c.w), c.usable) << double(c.w.MinX);
  // Zooming in from a usable window ends at the limit rather than past it.
  Window w{-5, 5, -5, 5};
  int notches = 0;
  while (objects::UsableWindow(objects::ZoomAboutCentre(w, 16)) && notches < 10000) {
    w = objects::ZoomAboutCentre(w, 16);
    notches += 16;
  }
  EXPECT_GT(notches, 100);
  EXPECT_LT(notches, 10000);
}

TEST(WindowHistory, KeepsTheLastTwentyNewestFirst) {
  objects::WindowHistory h;
  Window w;
  EXPECT_FALSE(h.Pop(w));
  for (int i = 0; i < 25; ++i) h.Push({Real(i), Real(i) + 1, 0, 1});
  EXPECT_EQ(h.Size(), objects::kWindowHistoryDepth);
  for (int i = 24; i >= 5; --i) {
    ASSERT_TRUE(h.Pop(w));
    EXPECT_EQ(w.MinX, i);
  }
  w = Window{7, 8, 9, 10};
  EXPECT_FALSE(h.Pop(w));
  EXPECT_EQ(w, (Window{7, 8, 9, 10})) << "unchanged";
  h.Push({1, 2, 3, 4});
  ASSERT_TRUE(h.Pop(w));
  EXPECT_EQ(w, (Window{1, 2, 3, 4}));
}

// The scale keeps every window it leaves, but none for a window set again.
TEST(WindowHistory, TheScaleKeepsTheWindowsItLeaves) {
  objects::InitScale();
  const Window start = objects::Scale().window;
  const Window a{1, 2, 3, 4}, b{-1e-7L, 3e-7L, 0.1L, 0.30000000000000004L};
  objects::SetWindow(a);
  objects::SetWindow(a);
  objects::SetWindow(b);
  EXPECT_EQ(objects::Scale().history.Size(), 2);
  ASSERT_TRUE(objects::PreviousWindow());
  EXPECT_EQ(objects::Scale().window, a);
  ASSERT_TRUE(objects::PreviousWindow());
  EXPECT_EQ(objects::Scale().window, start);
  EXPECT_FALSE(objects::PreviousWindow());
  EXPECT_EQ(objects::Scale().window, start);
  objects::InitScale();
}

}  // namespace
