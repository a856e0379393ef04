// The sign scan of a relation G(x,y) = 0 on real formulas, as the pixels it
// marks and the rows of corners it asks signs for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "objects/plot_relation.h"
#include "objects/relation.h"
#include "objects/scale.h"

namespace {

using formula::Real;
using objects::RelationDomain;
using objects::RelationPixel;
using objects::Window;

constexpr int kW = 361, kH = 401;  // the graph area of the VGA screen
const Window kDefault{-5, 5, -5, 5};
const RelationDomain kSquare{-5, 5, -5, 5};

formula::FormulaCode Compiled(const char* text) {
  formula::InitEvaluator();
  formula::FormulaCode f;
  EXPECT_TRUE(formula::CompileText(text, f)) << text;
  return f;
}

std::vector<RelationPixel> Pixels(const char* g, const RelationDomain& d = kSquare,
                                  const Window& w = kDefault, int n = 100) {
  bool completed = false;
  std::vector<RelationPixel> p =
      objects::RelationPixels(Compiled(g), d, w, kW, kH, n, {}, &completed);
  EXPECT_TRUE(completed) << g;
  return p;
}

// The world point of a pixel of the default window.
Real WorldX(int x) {
  return -5 + Real(x) * 10 / kW;
}
Real WorldY(int y) {
  return 5 - Real(y) * 10 / kH;
}

TEST(RelationScan, ACircleOfSinglePixels) {
  const std::vector<RelationPixel> p = Pixels("X^2+Y^2-4");
  ASSERT_GT(p.size(), 300u);
  int quadrants[4] = {0, 0, 0, 0};
  for (const RelationPixel& q : p) {
    const Real r = std::hypot(WorldX(q.x), WorldY(q.y));
    EXPECT_NEAR(double(r), 2, 0.06) << q.x << "," << q.y;  // within about two pixels
    ++quadrants[(WorldX(q.x) > 0 ? 1 : 0) + (WorldY(q.y) > 0 ? 2 : 0)];
  }
  for (int n : quadrants) EXPECT_GT(n, 50);
}

TEST(RelationScan, BelowAHundredPointsThePixelsAreTwoApartAndOffsetByOne) {
  // The domain starts at column 0 and row 0, so fine cells of two pixels
  // start at even columns and rows, and their marks fall on odd ones.
  const std::vector<RelationPixel> fine = Pixels("X^2+Y^2-4", kSquare, kDefault, 99);
  const std::vector<RelationPixel> single = Pixels("X^2+Y^2-4", kSquare, kDefault, 100);
  ASSERT_GT(fine.size(), 100u);
  for (const RelationPixel& q : fine) {
    EXPECT_EQ(q.x % 2, 1) << q.x;
    EXPECT_EQ(q.y % 2, 1) << q.y;
  }
  EXPECT_LT(fine.size(), single.size() * 2 / 3);
  EXPECT_TRUE(std::any_of(single.begin(), single.end(), [](auto& q) { return q.x % 2 == 0; }));
}

TEST(RelationScan, TheProductOfXAndYDrawsBothAxes) {
  const std::vector<RelationPixel> p = Pixels("X*Y");
  const int axis_x = objects::ScreenX(kDefault, kW, 0), axis_y = objects::ScreenY(kDefault, kH, 0);
  std::set<int> rows_on_y_axis, columns_on_x_axis;
  for (const RelationPixel& q : p) {
    const bool near_y_axis = std::abs(q.x - axis_x) <= 1, near_x_axis = std::abs(q.y - axis_y) <= 1;
    EXPECT_TRUE(near_x_axis || near_y_axis) << q.x << "," << q.y;
    if (near_y_axis) rows_on_y_axis.insert(q.y);
    if (near_x_axis) columns_on_x_axis.insert(q.x);
  }
  EXPECT_GE(rows_on_y_axis.size(), size_t(kH - 2));
  EXPECT_GE(columns_on_x_axis.size(), size_t(kW - 2));
}

TEST(RelationScan, NoMarkWhereACornerIsUndefined) {
  // 1/(X*Y)-1 on a domain whose grid runs through both axes: the corners on
  // them are undefined, so the axes are not marked, only the hyperbola.
  const Window w{-4, 4, -4, 4};
  const RelationDomain d{-4, 4, -4, 4};
  constexpr int W = 256, H = 256;  // 32 pixels a unit: the fine grids meet 0 exactly
  bool completed = false;
  const std::vector<RelationPixel> p =
      objects::RelationPixels(Compiled("1/(X*Y)-1"), d, w, W, H, 100, {}, &completed);
  EXPECT_TRUE(completed);
  ASSERT_GT(p.size(), 100u);
  for (const RelationPixel& q : p) {
    const Real x = -4 + Real(q.x) / 32, y = 4 - Real(q.y) / 32;
    EXPECT_GT(std::fabs(x), 0.1) << q.x << "," << q.y;
    EXPECT_GT(std::fabs(y), 0.1) << q.x << "," << q.y;
    EXPECT_NEAR(double(x * y), 1, 0.2) << q.x << "," << q.y;
  }
}

TEST(RelationScan, DomainsThatGiveNothingToScan) {
  struct Case {
    const char* name;
    RelationDomain d;
    Window w;
  } cases[] = {
      {"outside the window", {6, 9, -5, 5}, kDefault},
      {"below the window", {-5, 5, -9, -6}, kDefault},
      // Both ends in column 181: the pixel size would be infinite.
      {"narrower than a pixel, inside one column", {0.01L, 0.011L, -5, 5}, kDefault},
      {"lower than a pixel, inside one row", {-5, 5, 0.001L, 0.002L}, kDefault},
      {"a point (a circle of radius 0)", {1, 1, 2, 2}, kDefault},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(objects::PlanRelation(c.d, c.w, kW, kH, 100).empty);
    EXPECT_TRUE(Pixels("Y", c.d, c.w).empty());
  }
}

TEST(RelationScan, ADomainNarrowerThanAPixelAcrossAColumnBoundaryStillDraws) {
  // 0 and 0.02 map to columns 180 and 181: one pixel wide, and the x axis
  // (G = Y) crosses it.
  const RelationDomain d{0, 0.02L, -5, 5};
  ASSERT_EQ(objects::ScreenX(kDefault, kW, 0) + 1, objects::ScreenX(kDefault, kW, 0.02L));
  const std::vector<RelationPixel> p = Pixels("Y", d);
  ASSERT_FALSE(p.empty());
  for (const RelationPixel& q : p) {
    EXPECT_GE(q.x, 180);
    EXPECT_LE(q.x, 181);
    EXPECT_NEAR(q.y, objects::ScreenY(kDefault, kH, 0), 1);
  }
}

TEST(RelationScan, EveryLoopEndsWhenItsStepNoLongerMovesIt) {
  // Windows a few units in the last place wide: a pixel, and ten, are less
  // than half a unit in the last place of the coordinates.
  const Real x0 = 1e18L, y0 = -3e18L;
  const Real ux = std::nextafter(x0, Real(2e18L)) - x0, uy = y0 - std::nextafter(y0, Real(-4e18L));
  const Window w{x0, x0 + 4 * ux, y0, y0 + 4 * uy};
  const RelationDomain d{w.MinX, w.MaxX, w.MinY, w.MaxY};
  ASSERT_FALSE(objects::PlanRelation(d, w, kW, kH, 100).empty);
  bool completed = false;
  objects::RelationPixels(Compiled("X+Y"), d, w, kW, kH, 100, {}, &completed);
  EXPECT_TRUE(completed);
}

// The rows of corners a scan asks signs for.
struct Row {
  std::vector<Real> xs;
  Real y;
};

std::vector<Row> CornerRows(const char* g, const RelationDomain& d, const Window& w, int W, int H) {
  const formula::FormulaCode f = Compiled(g);
  std::vector<Row> rows;
  auto values = [&](std::span<const Real> xs, Real y, std::span<Real> v) {
    rows.push_back({{xs.begin(), xs.end()}, y});
    objects::RelationCornerValues(f, xs, y, v);
  };
  const objects::RelationPlan plan = objects::PlanRelation(d, w, W, H, 100);
  objects::ScanRelation(plan, w, W, H, values, {}, [](int, int) {});
  return rows;
}

TEST(RelationScan, TheCoarseRowsReachTheRightEndWhateverTheRounding) {
  // G = 1 changes sign nowhere: only the coarse corners are asked, each once,
  // one row of them per row boundary. The rows are as long as the corners
  // up to the right end need, whatever the sums of the steps come to.
  std::mt19937 random(11);
  std::uniform_real_distribution<double> where(-1e3, 1e3), size(1e-6, 1e3);
  for (int i = 0; i < 200; ++i) {
    const Real x = where(random), y = where(random);
    const Window w{x, x + Real(size(random)), y, y + Real(size(random))};
    const int W = 50 + static_cast<int>(random() % 700), H = 50 + static_cast<int>(random() % 500);
    const RelationDomain d{w.MinX, w.MaxX, w.MinY, w.MaxY};
    const objects::RelationPlan plan = objects::PlanRelation(d, w, W, H, 100);
    const std::vector<Row> rows = CornerRows("1", d, w, W, H);
    ASSERT_GE(rows.size(), 2u);
    std::set<std::pair<Real, Real>> corners;
    for (size_t r = 0; r < rows.size(); ++r) {
      const std::vector<Real>& xs = rows[r].xs;
      ASSERT_EQ(xs.size(), rows[0].xs.size());
      ASSERT_GE(xs.size(), 2u);
      EXPECT_EQ(xs.front(), plan.xa);
      EXPECT_LE(xs[xs.size() - 2], plan.xb);  // the last cell starts inside
      EXPECT_GT(xs.back(), plan.xb);          // and its right corner is beyond the end
      if (r > 0) {
        EXPECT_LT(rows[r].y, rows[r - 1].y);
      }
      for (Real cx : xs) corners.insert({cx, rows[r].y});
    }
    EXPECT_EQ(rows.front().y, plan.yb);
    EXPECT_LT(rows.back().y, plan.ya);
    EXPECT_EQ(corners.size(), rows.size() * rows[0].xs.size());  // no corner asked twice
  }
}

TEST(RelationScan, StoppingKeepsWhatWasMarked) {
  const formula::FormulaCode g = Compiled("X^2+Y^2-4");
  int asks = 0;
  const std::vector<RelationPixel> all =
      objects::RelationPixels(g, kSquare, kDefault, kW, kH, 100, [&asks] { return ++asks < 0; });
  // Stopped half-way: at the first true.
  const int half = asks / 2;
  int calls = 0;
  auto stop = [&calls, half] { return ++calls >= half; };
  bool completed = true;
  const std::vector<RelationPixel> part =
      objects::RelationPixels(g, kSquare, kDefault, kW, kH, 100, stop, &completed);
  EXPECT_FALSE(completed);
  EXPECT_EQ(calls, half);
  ASSERT_FALSE(part.empty());
  ASSERT_LT(part.size(), all.size());
  EXPECT_TRUE(std::equal(part.begin(), part.end(), all.begin()));
}

TEST(RelationScan, SignClassesAreThoseOfTheEvaluator) {
  // Values the evaluator may give, left and right of x = 0: the boundary is
  // marked exactly where their classes (formula::SignClass) differ and
  // neither is the undefined class.
  const Real below = std::nextafter(formula::UndefinedValue, Real(0));
  const Real tiny = std::numeric_limits<Real>::denorm_min();
  const Real inf = std::numeric_limits<Real>::infinity();
  // The ends of the exponents whose values are classed by their sign alone:
  // the smallest normal value (and the largest below it), and the power of
  // two below UndefinedValue (and the largest value below that).
  const Real normal = std::numeric_limits<Real>::min(), two = std::ldexp(Real(1), 332);
  const Real under_normal = std::nextafter(normal, Real(0)),
             under_two = std::nextafter(two, Real(0));
  const Real values[] = {0,     -Real(0), tiny,         -tiny,    1,    -1,       below,  -below,
                         1e100, -1e100L,  3e303L,       inf,      -inf, 1e-4000L, normal, -normal,
                         two,   -two,     under_normal, under_two};
  const Window w{-1, 1, -1, 1};
  const RelationDomain d{-1, 1, -1, 1};
  const objects::RelationPlan plan = objects::PlanRelation(d, w, 40, 40, 100);
  for (Real left : values) {
    for (Real right : values) {
      auto corner_values = [&](std::span<const Real> xs, Real, std::span<Real> out) {
        for (size_t i = 0; i < xs.size(); ++i) out[i] = xs[i] < 0 ? left : right;
      };
      int marks = 0;
      objects::ScanRelation(plan, w, 40, 40, corner_values, {}, [&marks](int, int) { ++marks; });
      const int a = formula::SignClass(left), b = formula::SignClass(right);
      EXPECT_EQ(marks > 0, a != b && a != 2 && b != 2) << double(left) << " | " << double(right);
    }
  }
}

TEST(RelationScan, TheObjectIsPlottedUnlessStopped) {
  objects::InitScale();
  objects::ScaleState& s = objects::Scale();
  s.window = kDefault;
  s.poll = [] { return uint8_t{0}; };
  objects::Relation outside(Compiled("X^2+Y^2-4"), Compiled("6"), Compiled("9"), 11);
  outside.Draw();
  EXPECT_TRUE(outside.Plotted);  // nothing to draw, but drawn

  objects::Relation circle(Compiled("X^2+Y^2-4"), Compiled("-5"), Compiled("5"), 11);
  s.poll = [] { return uint8_t{27}; };
  circle.Draw();
  EXPECT_FALSE(circle.Plotted);
  s.poll = nullptr;
  circle.Draw();
  EXPECT_TRUE(circle.Plotted);
}

}  // namespace
