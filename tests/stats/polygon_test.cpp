// The polyline measures: point numbers, the length between two points, the
// polygon area and the exclusive-or hatching of its edges.
#include "stats/polygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using formula::Real;
using stats::TablePoint;

const std::vector<TablePoint> kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

TEST(PolylineMeasures, SquareClosedAndOpen) {
  EXPECT_EQ(stats::PolygonAreaOf(kSquare, true), 1);
  EXPECT_EQ(stats::PolylineLengthOf(kSquare, 1, 1, true), 4);  // the whole perimeter
  EXPECT_EQ(stats::PolylineLengthOf(kSquare, 3, 2, true), 3);  // 3-4, 4-1, 1-2
  EXPECT_EQ(stats::PolylineLengthOf(kSquare, 1, 3, false), 2);
  EXPECT_EQ(stats::PolylineLengthOf(kSquare, 2, 2, false), 0);
  EXPECT_EQ(stats::PolygonAreaOf(kSquare, false), 0);
  // Listed stretches: what is drawn in white is what is measured.
  EXPECT_EQ(stats::PolylineStretch(4, 3, 2, true),
            (std::vector<std::pair<int, int>>{{2, 3}, {3, 0}, {0, 1}}));
  EXPECT_TRUE(stats::PolylineStretch(4, 3, 2, false).empty());
}

// The written sum of the trapezoids under the edges, as the simple polygon
// keeps it.
Real SignedSum(const std::vector<TablePoint>& p) {
  Real S = 0;
  for (size_t i = 0; i + 1 < p.size(); ++i) S += (p[i].y + p[i + 1].y) * (p[i + 1].x - p[i].x) / 2;
  S += (p.back().y + p.front().y) * (p.front().x - p.back().x) / 2;
  return std::fabs(S);
}

TEST(PolylineMeasures, AreaOfSimpleAndCrossingPolygons) {
  struct Case {
    std::vector<TablePoint> p;
    Real area;
    bool crosses;
    const char* what;
  } cases[] = {
      // Two triangles of area 1 meeting at (1, 1); the signed sum gives 0.
      {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 2, true, "figure eight"},
      // The last edge cuts the top at (1, 2): the square's part below the
      // diagonal, the triangle over the top; the signed sum gives 6.
      {{{0, 0}, {4, 0}, {4, 2}, {0, 2}, {2, 4}}, 8, true, "crossing pentagon"},
      // Two triangles touching at a vertex, one loop each way: the signed
      // sum cancels them.
      {{{0, 0}, {1, 1}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}, 2, true, "touching loops"},
      {{{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}}, 10, false, "concave"},
      {{{0, -1}, {0, -3}, {2, -3}, {2, -1}}, 4, false, "clockwise, below the axis"},
      {{{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1, false, "repeated points"},
  };
  for (const Case& k : cases) {
    const stats::PolygonMeasure m = stats::MeasurePolygon(k.p, true);
    EXPECT_EQ(m.crosses, k.crosses) << k.what;
    EXPECT_NEAR(m.area, k.area, 1e-18L) << k.what;
    // A simple polygon keeps the written sum to the last bit.
    if (!k.crosses) {
      EXPECT_EQ(m.area, SignedSum(k.p)) << k.what;
    }
    EXPECT_EQ(stats::MeasurePolygon(k.p, false).area, 0) << k.what;
  }
  const std::vector<TablePoint> repeated = {{0, 0}, {0, 0}, {3, 4}};
  EXPECT_EQ(stats::PolylineLengthOf(repeated, 1, 3, false), 5);
}

TEST(PolylineMeasures, PointNumbersCheckedAsRealsFirst) {
  constexpr Real kNaN = std::numeric_limits<Real>::quiet_NaN();
  struct Case {
    Real a, b;
    bool closed, ok;
    int n1, n2;
  } cases[] = {
      {1, 4, false, true, 1, 4},
      {3, 2, false, false, 0, 0},  // open: n1 after n2
      {3, 2, true, true, 3, 2},
      {0.6L, 4, false, true, 1, 4},
      {0.5L, 4, false, false, 0, 0},  // rounds to 0 (halves to even)
      {4.5L, 4, true, true, 4, 4},    // rounds to 4
      {4.6L, 1, true, false, 0, 0},
      {-0.4L, 1, true, false, 0, 0},
      {1e30L, 1, true, false, 0, 0},  // far beyond any integer: refused, not converted
      {-1e4000L, 1, true, false, 0, 0},
      {kNaN, 1, true, false, 0, 0},
      {1, formula::UndefinedResult, true, false, 0, 0},
  };
  for (const Case& k : cases) {
    int n1 = 0, n2 = 0;
    EXPECT_EQ(stats::PolylinePointNumbers(k.a, k.b, 4, k.closed, n1, n2), k.ok)
        << k.a << " " << k.b;
    EXPECT_EQ(n1, k.n1);
    EXPECT_EQ(n2, k.n2);
  }
}

// The strokes of every edge drawn by exclusive-or on a bitmap of the graph area.
std::vector<std::vector<int>> Hatch(const std::vector<TablePoint>& polygon,
                                    const objects::Window& w, int W, int H) {
  std::vector<std::vector<int>> bits(static_cast<size_t>(W + 1), std::vector<int>(H + 1, 0));
  for (size_t i = 0; i < polygon.size(); ++i)
    for (const stats::EdgeStroke& s :
         stats::HatchEdgeStrokes(polygon[i], polygon[(i + 1) % polygon.size()], w, W, H))
      for (int r = std::min(s.r0, s.r1); r <= std::max(s.r0, s.r1); ++r)
        if (r >= 0 && r <= H) bits[static_cast<size_t>(s.c)][static_cast<size_t>(r)] ^= 1;
  return bits;
}

TEST(HatchEdge, ExclusiveOrLeavesTheInside) {
  const objects::Window w{0, 10, -10, 10};
  const int W = 100, H = 200;  // 10 pixels a unit both ways; the x axis on row 100
  const std::vector<TablePoint> square = {{2, 2}, {6, 2}, {6, 6}, {2, 6}};
  auto bits = Hatch(square, w, W, H);
  // Column 40 (x = 4): rows 41..80 are inside (y from 5.9 down to 2).
  for (int r = 0; r <= H; ++r) EXPECT_EQ(bits[40][static_cast<size_t>(r)], r >= 41 && r <= 80) << r;
  // Only every fourth column, from the left edge to before the right one.
  EXPECT_EQ(bits[41][60], 0);
  EXPECT_EQ(bits[20][60], 1);
  EXPECT_EQ(bits[60][60], 0);
  // Below the axis: between the polygon and the axis nothing stays either;
  // each stroke starts a row below its edge, so the band is one row lower.
  const std::vector<TablePoint> below = {{2, -2}, {6, -2}, {6, -6}, {2, -6}};
  bits = Hatch(below, w, W, H);
  for (int r = 0; r <= H; ++r)
    EXPECT_EQ(bits[40][static_cast<size_t>(r)], r >= 122 && r <= 161) << r;
  // A vertical edge hatches nothing; a sloping one follows its line.
  EXPECT_TRUE(stats::HatchEdgeStrokes({3, 1}, {3, 5}, w, W, H).empty());
  const auto slope = stats::HatchEdgeStrokes({0, 0}, {8, 8}, w, W, H);
  ASSERT_EQ(slope.size(), 20u);
  EXPECT_EQ(slope[10], (stats::EdgeStroke{40, 61, 100}));
}

// The area shown is the area hatched: a stroke every fourth column stands for
// four columns of the strip, so the count of hatched pixels gives the area
// to a few pixels along the outline.
TEST(HatchEdge, HatchedPixelsMeasureTheAreaShown) {
  const objects::Window w{-5, 5, -5, 5};
  const int W = 400, H = 400;    // 40 pixels a unit
  std::vector<TablePoint> star;  // a pentagram: its centre is wound twice, hatched not at all
  for (int i = 0; i < 5; ++i) {
    const Real a = 1.5707963267948966L + 2 * 3.14159265358979323846L * (2 * i) / 5;
    star.push_back({3 * std::cos(a), 3 * std::sin(a) + 0.3L});
  }
  const std::vector<std::vector<TablePoint>> shapes = {
      {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, {{0, 0}, {4, 0}, {4, 2}, {0, 2}, {2, 4}}, star};
  for (const auto& shape : shapes) {
    const auto bits = Hatch(shape, w, W, H);
    long hatched = 0;
    for (const auto& column : bits)
      for (int b : column) hatched += b;
    const Real measured = hatched * 4 / (40.0L * 40.0L);
    const Real shown = stats::PolygonAreaOf(shape, true);
    EXPECT_NEAR(measured, shown, 0.04L * shown) << shape.size();
    EXPECT_GT(std::fabs(shown - SignedSum(shape)), 0.1L * shown);  // which the signed sum is not
  }
}

}  // namespace
