// The sampling of the curve plotter and the extent, on real formulas, as the
// world segments a plot would draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/grid_point.h"
#include "objects/curve_points.h"
#include "objects/explicit_function.h"
#include "objects/plot_curve.h"

namespace {

using formula::Real;
using objects::CurvePlan;
using objects::ExplicitFunction;
using objects::Segment;
using objects::Window;

constexpr Real kPi = std::numbers::pi_v<Real>;

formula::FormulaCode Compiled(const char* text) {
  formula::FormulaCode f;
  EXPECT_TRUE(formula::CompileText(text, f)) << text;
  return f;
}

ExplicitFunction Function(const char* y, const char* a = "-5", const char* b = "5") {
  formula::InitEvaluator();
  return ExplicitFunction(Compiled(y), Compiled(a), Compiled(b), 11);
}

std::vector<Segment> Plot(const ExplicitFunction& f, const Window& w, int n = 100) {
  return objects::SampleCurve(f, objects::PlanCurve(f, w, n));
}

bool Spans(const Segment& s, Real x) {
  return std::min(s.x0, s.x1) < x && x < std::max(s.x0, s.x1);
}

const Window kDefault{-5, 5, -5, 5};

TEST(PlotCurve, PolesAreNotJoined) {
  const std::vector<Segment> inverse = Plot(Function("1/X"), kDefault);
  ASSERT_GT(inverse.size(), 50u);
  for (const Segment& s : inverse) EXPECT_FALSE(Spans(s, 0)) << double(s.x0) << " " << double(s.x1);

  const std::vector<Segment> tangent = Plot(Function("TG(X)"), kDefault);
  ASSERT_GT(tangent.size(), 50u);
  for (const Segment& s : tangent)
    for (Real pole : {-3 * kPi / 2, -kPi / 2, kPi / 2, 3 * kPi / 2})
      EXPECT_FALSE(Spans(s, pole)) << double(s.x0) << " " << double(s.x1);
}

TEST(PlotCurve, TheSquareRootReachesItsEdgeClosely) {
  const ExplicitFunction f = Function("SQRT(X)");
  const CurvePlan plan = objects::PlanCurve(f, kDefault, 100);
  const std::vector<Segment> segments = objects::SampleCurve(f, plan);
  ASSERT_FALSE(segments.empty());
  Real leftmost = 10;
  for (const Segment& s : segments) leftmost = std::min({leftmost, s.x0, s.x1});
  EXPECT_GE(leftmost, 0);  // nothing left of 0
  EXPECT_LE(leftmost, plan.h0 / 1000 * (1 + 1e-9));
  // The closing segment reaches the end of the interval.
  Real rightmost = 0;
  for (const Segment& s : segments) rightmost = std::max({rightmost, s.x0, s.x1});
  EXPECT_EQ(rightmost, 5);
}

TEST(PlotCurve, OnlyTheVisiblePartOfAWideIntervalIsSampled) {
  struct {
    const char *a, *b;
    Real tA, tB, h0;
  } cases[] = {
      {"-50", "50", -5, 5, 0.1L},  // wider than the window: the window's width / N
      {"-1", "1", -1, 1, 0.02L},   // narrower: its own width / N
      {"2", "20", 2, 5, 0.1L},     // partly outside
  };
  for (const auto& c : cases) {
    const ExplicitFunction f = Function("X", c.a, c.b);
    const CurvePlan plan = objects::PlanCurve(f, kDefault, 100);
    EXPECT_EQ(plan.tA, c.tA) << c.a;
    EXPECT_EQ(plan.tB, c.tB) << c.a;
    EXPECT_NEAR(double(plan.h0), double(c.h0), 1e-15) << c.a;
    for (const Segment& s : objects::SampleCurve(f, plan)) {
      EXPECT_GE(s.x0, c.tA);
      EXPECT_LE(s.x1, c.tB);
    }
  }
}

TEST(PlotCurve, AnIntervalOutsideTheWindowDrawsNothing) {
  EXPECT_TRUE(Plot(Function("X", "10", "20"), kDefault).empty());
}

TEST(PlotCurve, SteepStretchesAreSampledFinely) {
  // EXP(X) on -5..5 rises by more than 10 h0 per step beyond about x = 0:
  // there the steps are a tenth of h0.
  const ExplicitFunction f = Function("EXP(X)");
  const Window w{-5, 5, -1, 200};
  const std::vector<Segment> segments = Plot(f, w);
  size_t fine = 0, coarse = 0;
  for (const Segment& s : segments) {
    const Real dx = s.x1 - s.x0;
    if (std::fabs(dx - 0.01L) < 1e-9) ++fine;
    if (std::fabs(dx - 0.1L) < 1e-9) ++coarse;
  }
  EXPECT_GT(fine, 100u);
  EXPECT_GT(coarse, 30u);
}

TEST(PlotCurve, StoppingEndsThePlotAtOnce) {
  const ExplicitFunction f = Function("SIN(X)");
  int polls = 0;
  bool completed = true;
  const std::vector<Segment> segments = objects::SampleCurve(
      f, objects::PlanCurve(f, kDefault, 100), [&polls] { return ++polls == 10; }, &completed);
  EXPECT_FALSE(completed);
  EXPECT_EQ(polls, 10);
  EXPECT_EQ(segments.size(), 10u);  // no closing segment
}

TEST(PlotCurve, AVanishingStepDoesNotHang) {
  // A window narrower than the precision of its position.
  const ExplicitFunction f = Function("X", "0", "2");
  const Window w{1, 1 + 1e-18L, 0, 2};
  EXPECT_LT(Plot(f, w).size(), 200u);
  const Window unusable{4e400L, -4e400L, 4e400L, -4e400L};
  EXPECT_TRUE(Plot(f, unusable).empty());
}

TEST(Extent, CoversTheWholeIntervalAndSkipsUndefinedPoints) {
  const objects::Extent sine = objects::ComputeExtent(Function("SIN(X)", "-5", "5"), 100);
  EXPECT_EQ(sine.MinX, -5);
  EXPECT_EQ(sine.MaxX, 5);  // the last point is B itself
  EXPECT_NEAR(double(sine.MinY), -1, 1e-3);
  EXPECT_NEAR(double(sine.MaxY), 1, 1e-3);

  const objects::Extent root = objects::ComputeExtent(Function("SQRT(X)"), 100);
  EXPECT_EQ(root.MinX, -5);  // x is defined where y is not
  EXPECT_GE(root.MinY, 0);
  EXPECT_NEAR(double(root.MaxY), std::sqrt(5.0), 1e-9);

  // Undefined everywhere: the extent keeps its starting bounds and nothing is drawn.
  const ExplicitFunction none = Function("LN(-1-X*X)");
  const objects::Extent e = objects::ComputeExtent(none, 100);
  EXPECT_EQ(e.MinY, 4e400L);
  EXPECT_EQ(e.MaxY, -4e400L);
  EXPECT_TRUE(Plot(none, kDefault).empty());
}

// A pole at a round point of the grid is sampled exactly and left out: the
// extent reaches the neighbouring points' values, not a huge value of a point
// just beside the pole.
TEST(Extent, APoleAtARoundPointIsLeftOut) {
  const struct {
    const char* y;
    const char* a;
    const char* b;
    Real min_y, max_y;
  } cases[] = {
      {"1/X", "-5", "5", -10, 10},
      {"1/(X-1)", "-4", "6", -10, 10},
      {"1/X", "-15", "15", Real(-1) / Real(0.3L), Real(1) / Real(0.3L)},
  };
  for (const auto& c : cases) {
    const objects::Extent e = objects::ComputeExtent(Function(c.y, c.a, c.b), 100);
    EXPECT_NEAR(double(e.MinY), double(c.min_y), 1e-12) << c.y << " on " << c.a;
    EXPECT_NEAR(double(e.MaxY), double(c.max_y), 1e-12) << c.y << " on " << c.a;
  }
}

bool SameBits(Real a, Real b) {
  return std::memcmp(&a, &b, 10) == 0;
}

// The batch point operations against the one-point ones, bit for bit, over
// parameters with undefined points and an odd count (x over t itself too).
TEST(CurvePoints, BatchesGiveTheBitsOfOnePointCalls) {
  const ExplicitFunction f = Function("1/X+LN(X+3)");
  const formula::FormulaCode r = Compiled("1/(F-1)"), xt = Compiled("T^2"),
                             yt = Compiled("SQRT(T)");
  std::vector<Real> t;
  for (int k = 0; k <= 37; ++k) t.push_back(formula::GridPoint<Real>(-4, 6, k, 37));
  t.push_back(0);
  t.push_back(1);
  const size_t n = t.size();
  std::vector<Real> x(n), y(n), px(n), py(n), tx(n), ty(n), in_place = t;
  f.PointsXY(t, x, y);
  objects::PolarPoints(r, t, px, py);
  objects::ParametricPoints(xt, yt, t, tx, ty);
  for (size_t i = 0; i < n; ++i) {
    EXPECT_TRUE(SameBits(x[i], f.PointX(t[i])) && SameBits(y[i], f.PointY(t[i]))) << t[i];
    EXPECT_TRUE(SameBits(px[i], objects::PolarX(r, t[i]))) << t[i];
    EXPECT_TRUE(SameBits(py[i], objects::PolarY(r, t[i]))) << t[i];
    EXPECT_TRUE(SameBits(tx[i], formula::EvaluateFormula(t[i], 0, xt))) << t[i];
    EXPECT_TRUE(SameBits(ty[i], formula::EvaluateFormula(t[i], 0, yt))) << t[i];
  }
  EXPECT_EQ(py[n - 1], formula::UndefinedResult * std::sin(Real(1)));  // r undefined at f = 1
  objects::PolarPoints(r, in_place, in_place, py);
  for (size_t i = 0; i < n; ++i) EXPECT_TRUE(SameBits(in_place[i], px[i])) << t[i];
}

}  // namespace
