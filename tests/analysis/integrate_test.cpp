// The integration driver, its Simpson and chord passes and the kernels, on
// explicit functions and on a curve whose x is not its parameter.
#include "analysis/integrate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <span>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "objects/explicit_function.h"

namespace {

using analysis::Real;
using formula::UndefinedValue;

std::unique_ptr<objects::ExplicitFunction> Function(const char* y, const char* a = "-5",
                                                    const char* b = "5") {
  formula::InitEvaluator();
  formula::FormulaCode f, fa, fb;
  EXPECT_TRUE(formula::CompileText(y, f)) << y;
  EXPECT_TRUE(formula::CompileText(a, fa));
  EXPECT_TRUE(formula::CompileText(b, fb));
  return std::make_unique<objects::ExplicitFunction>(f, fa, fb, 11);
}

// The unit circle x = cos t, y = sin t over [0, 2 pi]: its x is not t, and it
// has no formula of its own for the passes to take.
class UnitCircle : public objects::ExplicitFunction {
 public:
  explicit UnitCircle(const objects::ExplicitFunction& base) : objects::ExplicitFunction(base) {}
  Real PointX(Real t) const override { return std::cos(t); }
  Real PointY(Real t) const override { return std::sin(t); }
  void PointsXY(std::span<const Real> t, std::span<Real> x, std::span<Real> y) const override {
    GraphObject::PointsXY(t, x, y);  // point by point, not the function's formula
  }
  bool PointXIsParameter() const override { return false; }
  const formula::FormulaCode* PointYFormula() const override { return nullptr; }
  int KindCode() const override { return objects::kKindPolar; }
};

// A stop that answers true at its n-th question (never for n = 0).
struct StopAt {
  int n, asked = 0;
  bool operator()() { return ++asked == n; }
};

struct Case {
  const char* y;
  Real a, b;
  int kind;
  Real want, tolerance;
  int passes;  // 0: not checked
};

TEST(Integrate, WorkedResults) {
  const Case cases[] = {
      {"X", 0, 1, 1, 0.5L, 1e-18L, 2},            // exact: the second pass agrees with the first
      {"1", 0, 1, 2, 1, 1e-18L, 2},               // volume about Ox before the factor pi
      {"1", 0, 1, 3, 0.5L, 1e-18L, 2},            // about Oy, before 2 pi
      {"1", -1, 0, 3, 0.5L, 1e-18L, 2},           // left of the axis: the same solid
      {"X", 0, 10, 1, 12.5L, 1e-15L, 2},          // clipped to the domain [-5, 5]
      {"X", 6, 7, 1, 0, 0, 0},                    // beyond the domain
      {"SQRT(X)", -1, 1, 1, 2.0L / 3, 2e-4L, 5},  // undefined points add nothing
      {"X*X", 0, 1, 7, 0, 0, 2},                  // an unknown kind integrates 0
  };
  for (const Case& c : cases) {
    const auto f = Function(c.y);
    const analysis::Integration r = analysis::Integrate(c.a, c.b, c.kind, *f);
    EXPECT_NEAR(double(r.value), double(c.want), double(c.tolerance))
        << c.y << " on [" << double(c.a) << ", " << double(c.b) << "] kind " << c.kind;
    if (c.passes) {
      EXPECT_EQ(r.passes, c.passes) << c.y;
    }
    EXPECT_FALSE(r.interrupted);
  }
}

TEST(Integrate, AVolumeAboutOyAcrossTheAxisIsRefused) {
  const auto f = Function("1");
  const analysis::Integration r = analysis::Integrate(-1, 1, analysis::kVolumeOy, *f);
  EXPECT_TRUE(r.crosses_axis);
  EXPECT_EQ(r.value, UndefinedValue);
  EXPECT_TRUE(analysis::CrossesYAxis(-1, 1, *f));
  // Clipped to a domain on one side of the axis it is measured.
  const auto right = Function("1", "0", "5");
  EXPECT_FALSE(analysis::CrossesYAxis(-1, 1, *right));
  EXPECT_NEAR(double(analysis::IntegrateObject(-1, 1, analysis::kVolumeOy, *right)), 0.5, 1e-18);
  // The plain integral and the volume about Ox do not care.
  EXPECT_NEAR(double(analysis::IntegrateObject(-1, 1, analysis::kPlainIntegral, *f)), 2, 1e-18);
}

TEST(Integrate, SumsThatReachTheUndefinedValueInMagnitudeAreUndefined) {
  for (const char* y : {"10^99", "-10^99"}) {
    const auto f = Function(y);
    EXPECT_EQ(analysis::IntegrateObject(0, 1, analysis::kPlainIntegral, *f), UndefinedValue) << y;
  }
  // A function undefined everywhere sums to nothing.
  EXPECT_EQ(analysis::IntegrateObject(0, 1, 1, *Function("LN(-1-X*X)")), 0);
}

// The looks at the stop in a pass over `points` interior points or chords:
// one per block and one after the last.
int Looks(int points) {
  return (points + analysis::kPollBlock - 1) / analysis::kPollBlock;
}

TEST(Integrate, AStopInsideAPassEndsTheDriverWithThePreviousPass) {
  const auto f = Function("SQRT(X)");
  analysis::PassScratch s;
  const Real first = analysis::SimpsonPass(*f, 0, 1, 20, 1, {}, s).value;
  // In the second pass (19 interior points in the first): the first pass stands.
  StopAt in_second{Looks(19) + 2};
  analysis::Integration r = analysis::Integrate(0, 1, 1, *f, in_second);
  EXPECT_TRUE(r.interrupted);
  EXPECT_EQ(r.passes, 2);
  EXPECT_EQ(r.value, first);
  // After the second pass, at the driver's own look: the first pass stands too.
  StopAt after_second{Looks(19) + Looks(39) + 1};
  r = analysis::Integrate(0, 1, 1, *f, after_second);
  EXPECT_TRUE(r.interrupted);
  EXPECT_EQ(r.passes, 2);
  EXPECT_EQ(r.value, first);
  // In the first pass: its partial sum after the first block of points,
  // (1 + 1 + 4 + 2 + 4 + ...) h / 3 for y = 1.
  StopAt at_once{1};
  r = analysis::Integrate(0, 1, 1, *Function("1"), at_once);
  EXPECT_TRUE(r.interrupted);
  EXPECT_EQ(r.passes, 1);
  Real partial = 2;
  for (int i = 1; i <= analysis::kPollBlock; ++i) partial += i & 1 ? 4 : 2;
  EXPECT_NEAR(double(r.value), double(partial / 20 / 3), 1e-18);
  // A stop that never answers true is asked once per block and once per pass.
  StopAt never{0};
  analysis::Integrate(0, 1, 1, *f, never);
  EXPECT_EQ(never.asked, Looks(19) + Looks(39) + Looks(79) + Looks(159) + Looks(319) + 4);
}

TEST(ArcLength, LinesCirclesAndGaps) {
  analysis::Integration r = analysis::MeasureArc(0, 1, *Function("X"));
  EXPECT_NEAR(double(r.value), std::sqrt(2.0), 1e-15);
  EXPECT_EQ(r.passes, 2);
  // The circle's chords grow towards 2 pi from below and never agree within 1e-5.
  const auto base = Function("1", "0", "2*PI");
  const UnitCircle circle(*base);
  analysis::PassScratch s;
  EXPECT_NEAR(double(analysis::ChordPass(circle, 0, 2 * std::numbers::pi_v<Real>, 20, {}, s).value),
              6.25738, 5e-6);
  r = analysis::MeasureArc(0, 2 * std::numbers::pi_v<Real>, circle);
  EXPECT_EQ(r.subintervals, 320);
  EXPECT_NEAR(double(r.value), 6.28308, 5e-6);
  // SQRT(X) on [-1, 1]: only the arc over [0, 1] is measured (about 1.4789).
  EXPECT_NEAR(double(analysis::ArcLength(-1, 1, *Function("SQRT(X)"))), 1.4789, 1e-3);
  // Beyond the domain: 0; a stop in the first pass: the chords so far.
  EXPECT_EQ(analysis::ArcLength(6, 7, *Function("X")), 0);
  StopAt at_once{1};
  r = analysis::MeasureArc(0, 1, *Function("X"), at_once);
  EXPECT_TRUE(r.interrupted);
  EXPECT_NEAR(double(r.value), analysis::kPollBlock * std::sqrt(2.0) / 20, 1e-15);
}

TEST(EvaluatePoints, GivesThePointOperationsBitForBit) {
  const auto f = Function("SIN(X)/X+LN(X)");
  const auto base = Function("1");
  const UnitCircle circle(*base);
  const Real t[] = {-1, 0, 0.1L, 1.0L / 3, 2, 1e30L};
  Real x[6], y[6];
  for (const objects::GraphObject* o : {static_cast<const objects::GraphObject*>(f.get()),
                                        static_cast<const objects::GraphObject*>(&circle)}) {
    analysis::EvaluatePoints(*o, t, x, y);
    for (size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(x[i], o->PointX(t[i])) << i;
      EXPECT_EQ(y[i], o->PointY(t[i])) << i;
    }
  }
}

}  // namespace

namespace {

// A pass after one of half its count reuses the points of that one: the even
// grid points must be the old points bit for bit, and the values the same as
// a pass made from nothing.
TEST(GridPoint, EvenPointsOfADoubledGridAreThePointsOfTheGridBefore) {
  const Real ends[][2] = {{0, 1}, {-1, 1}, {-3.14159265358979L, 0.7L}, {1e-7L, 3e5L}, {-5, 10}};
  for (const auto& e : ends)
    for (int n = 20; n <= 160; n *= 2)
      for (int k = 0; k <= n; ++k)
        ASSERT_EQ(analysis::GridPoint(e[0], e[1], 2 * k, 2 * n),
                  analysis::GridPoint(e[0], e[1], k, n))
            << double(e[0]) << " " << double(e[1]) << " " << k << "/" << n;
  const auto f = Function("SIN(3*X)+SQRT(X+1)");
  analysis::PassScratch chained, fresh;
  for (int n = 20; n <= 320; n *= 2) {
    const Real doubled = analysis::SimpsonPass(*f, -1, 2, n, 1, {}, chained).value;
    analysis::PassScratch alone;
    EXPECT_EQ(doubled, analysis::SimpsonPass(*f, -1, 2, n, 1, {}, alone).value) << n;
    const Real chords = analysis::ChordPass(*f, -1, 2, n, {}, fresh).value;
    analysis::PassScratch alone_chords;
    EXPECT_EQ(chords, analysis::ChordPass(*f, -1, 2, n, {}, alone_chords).value) << n;
  }
}

}  // namespace
