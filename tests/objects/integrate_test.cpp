// The integration driver, its Simpson and chord passes and the kernels, on
// explicit functions, and the chord passes on polar and parametric curves.
#include "objects/integrate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <span>
#include <string>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "objects/explicit_function.h"
#include "objects/parametric_curve.h"
#include "objects/polar_function.h"

namespace {

using formula::UndefinedValue;
using objects::Real;

std::unique_ptr<objects::ExplicitFunction> Function(const char* y, const char* a = "-5",
                                                    const char* b = "5") {
  formula::InitEvaluator();
  formula::FormulaCode f, fa, fb;
  EXPECT_TRUE(formula::CompileText(y, f)) << y;
  EXPECT_TRUE(formula::CompileText(a, fa));
  EXPECT_TRUE(formula::CompileText(b, fb));
  return std::make_unique<objects::ExplicitFunction>(f, fa, fb, 11);
}

formula::FormulaCode Code(const char* text) {
  formula::FormulaCode f;
  EXPECT_TRUE(formula::CompileText(text, f)) << text;
  return f;
}
// r = r(f) over [a, b]: a curve whose x is not its parameter.
std::unique_ptr<objects::PolarFunction> Polar(const char* r, const char* a, const char* b) {
  formula::InitEvaluator();
  return std::make_unique<objects::PolarFunction>(Code(r), Code(a), Code(b), 11);
}
// x = x(t), y = y(t) over [a, b].
std::unique_ptr<objects::ParametricCurve> Parametric(const char* x, const char* y, const char* a,
                                                     const char* b) {
  formula::InitEvaluator();
  return std::make_unique<objects::ParametricCurve>(Code(y), Code(x), Code(a), Code(b), 11);
}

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
    const objects::Integration r = objects::Integrate(c.a, c.b, c.kind, *f);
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
  const objects::Integration r = objects::Integrate(-1, 1, objects::kVolumeOy, *f);
  EXPECT_TRUE(r.crosses_axis);
  EXPECT_EQ(r.value, UndefinedValue);
  EXPECT_TRUE(objects::CrossesYAxis(-1, 1, *f));
  // Clipped to a domain on one side of the axis it is measured.
  const auto right = Function("1", "0", "5");
  EXPECT_FALSE(objects::CrossesYAxis(-1, 1, *right));
  EXPECT_NEAR(double(objects::IntegrateObject(-1, 1, objects::kVolumeOy, *right)), 0.5, 1e-18);
  // The plain integral and the volume about Ox do not care.
  EXPECT_NEAR(double(objects::IntegrateObject(-1, 1, objects::kPlainIntegral, *f)), 2, 1e-18);
}

TEST(Integrate, SumsThatReachTheUndefinedValueInMagnitudeAreUndefined) {
  for (const char* y : {"10^99", "-10^99"}) {
    const auto f = Function(y);
    EXPECT_EQ(objects::IntegrateObject(0, 1, objects::kPlainIntegral, *f), UndefinedValue) << y;
  }
  // A function undefined everywhere sums to nothing.
  EXPECT_EQ(objects::IntegrateObject(0, 1, 1, *Function("LN(-1-X*X)")), 0);
}

// The looks at the stop in a pass over `points` interior points or chords:
// one per block and one after the last.
int Looks(int points) {
  return (points + objects::kPollBlock - 1) / objects::kPollBlock;
}

TEST(Integrate, AStopInsideAPassEndsTheDriverWithThePreviousPass) {
  const auto f = Function("SQRT(X)");
  objects::PassScratch s;
  const Real first = objects::SimpsonPass(*f, 0, 1, 20, 1, {}, s).value;
  // In the second pass (19 interior points in the first): the first pass stands.
  StopAt in_second{Looks(19) + 2};
  objects::Integration r = objects::Integrate(0, 1, 1, *f, in_second);
  EXPECT_TRUE(r.interrupted);
  EXPECT_EQ(r.passes, 2);
  EXPECT_EQ(r.value, first);
  // After the second pass, at the driver's own look: the first pass stands too.
  StopAt after_second{Looks(19) + Looks(39) + 1};
  r = objects::Integrate(0, 1, 1, *f, after_second);
  EXPECT_TRUE(r.interrupted);
  EXPECT_EQ(r.passes, 2);
  EXPECT_EQ(r.value, first);
  // In the first pass: its partial sum after the first block of points,
  // (1 + 1 + 4 + 2 + 4 + ...) h / 3 for y = 1.
  StopAt at_once{1};
  r = objects::Integrate(0, 1, 1, *Function("1"), at_once);
  EXPECT_TRUE(r.interrupted);
  EXPECT_EQ(r.passes, 1);
  Real partial = 2;
  for (int i = 1; i <= objects::kPollBlock; ++i) partial += i & 1 ? 4 : 2;
  EXPECT_NEAR(double(r.value), double(partial / 20 / 3), 1e-18);
  // A stop that never answers true is asked once per block and once per pass.
  StopAt never{0};
  objects::Integrate(0, 1, 1, *f, never);
  EXPECT_EQ(never.asked, Looks(19) + Looks(39) + Looks(79) + Looks(159) + Looks(319) + 4);
}

TEST(ArcLength, LinesCirclesAndGaps) {
  objects::Integration r = objects::MeasureArc(0, 1, *Function("X"));
  EXPECT_NEAR(double(r.value), std::sqrt(2.0), 1e-15);
  EXPECT_EQ(r.passes, 2);
  // The circle r = 1: the chords grow towards 2 pi from below and never
  // agree within 1e-5, so the 320 chords of the fifth pass stand.
  const auto circle = Polar("1", "0", "2*PI");
  const Real two_pi = circle->DomainMax();
  objects::PassScratch s;
  EXPECT_NEAR(double(objects::ChordPass(*circle, 0, two_pi, 20, {}, s).value), 6.25738, 5e-6);
  r = objects::MeasureArc(0, two_pi, *circle);
  EXPECT_EQ(r.passes, 5);
  EXPECT_EQ(r.subintervals, 320);
  EXPECT_NEAR(double(r.value), 6.28308, 5e-6);
  // Half of it, clipped to the domain [0, pi] of r = 2 (the upper half of a circle of radius 2).
  EXPECT_NEAR(double(objects::ArcLength(-1, 10, *Polar("2", "0", "PI"))), 2 * 3.14159, 1e-3);
  // A parametric straight line from (1, 0) to (0, 1): exact at every pass, two passes.
  r = objects::MeasureArc(0, 1, *Parametric("1-T", "T", "0", "1"));
  EXPECT_NEAR(double(r.value), std::sqrt(2.0), 1e-15);
  EXPECT_EQ(r.passes, 2);
  // A parametric curve undefined for t < 0: only the part over [0, 1] counts,
  // x = t, y = sqrt(t) being the arc of SQRT(X).
  EXPECT_EQ(objects::ArcLength(-1, 1, *Parametric("T", "SQRT(T)", "-1", "1")),
            objects::ArcLength(-1, 1, *Function("SQRT(X)", "-1", "1")));
  // SQRT(X) on [-1, 1]: only the arc over [0, 1] is measured (about 1.4789).
  EXPECT_NEAR(double(objects::ArcLength(-1, 1, *Function("SQRT(X)"))), 1.4789, 1e-3);
  // Beyond the domain: 0; a stop in the first pass: the chords so far.
  EXPECT_EQ(objects::ArcLength(6, 7, *Function("X")), 0);
  StopAt at_once{1};
  r = objects::MeasureArc(0, 1, *Function("X"), at_once);
  EXPECT_TRUE(r.interrupted);
  EXPECT_NEAR(double(r.value), objects::kPollBlock * std::sqrt(2.0) / 20, 1e-15);
}

TEST(EvaluatePoints, GivesThePointOperationsBitForBit) {
  const auto f = Function("SIN(X)/X+LN(X)");
  const auto polar = Polar("SQRT(F)+1/F", "0", "1");
  const auto curve = Parametric("LN(T)", "1/(T-2)", "0", "1");
  const Real t[] = {-1, 0, 0.1L, 1.0L / 3, 2, 1e30L};
  Real x[6], y[6];
  for (const objects::GraphObject* o : {static_cast<const objects::GraphObject*>(f.get()),
                                        static_cast<const objects::GraphObject*>(polar.get()),
                                        static_cast<const objects::GraphObject*>(curve.get())}) {
    objects::EvaluatePoints(*o, t, x, y);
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
        ASSERT_EQ(objects::GridPoint(e[0], e[1], 2 * k, 2 * n),
                  objects::GridPoint(e[0], e[1], k, n))
            << double(e[0]) << " " << double(e[1]) << " " << k << "/" << n;
  const auto f = Function("SIN(3*X)+SQRT(X+1)");
  objects::PassScratch chained, fresh;
  for (int n = 20; n <= 320; n *= 2) {
    const Real doubled = objects::SimpsonPass(*f, -1, 2, n, 1, {}, chained).value;
    objects::PassScratch alone;
    EXPECT_EQ(doubled, objects::SimpsonPass(*f, -1, 2, n, 1, {}, alone).value) << n;
    const Real chords = objects::ChordPass(*f, -1, 2, n, {}, fresh).value;
    objects::PassScratch alone_chords;
    EXPECT_EQ(chords, objects::ChordPass(*f, -1, 2, n, {}, alone_chords).value) << n;
  }
}

}  // namespace

// A Simpson pass by its definition: every grid point through the object's
// one-point operations, added in index order with a look at the sum after
// every addition.
Real SimpsonByPoints(const objects::GraphObject& o, Real a, Real b, int n, int kind) {
  auto kernel = [&](int k) {
    const Real t = objects::GridPoint(a, b, k, n), x = o.PointX(t), y = o.PointY(t);
    if (!(std::fabs(x) < UndefinedValue && std::fabs(y) < UndefinedValue)) return Real(0);
    return objects::IntegralKernel(x, y, kind);
  };
  Real S = kernel(0) + kernel(n);
  for (int k = 1; k < n; ++k) {
    S += Real(k % 2 ? 4 : 2) * kernel(k);
    if (!(std::fabs(S) < UndefinedValue)) return UndefinedValue;
  }
  return S * ((b - a) / n) / 3;
}

// Each pass, chained on the one before as the driver runs them, and each
// pass the driver runs give the definition's bits: values of every size (sums
// that leave the defined range and come back among them), undefined points,
// all kinds, curves whose x is not their parameter.
TEST(SimpsonPass, GivesTheDefinitionBitForBit) {
  const char* functions[] = {"SQRT(X)",    "1/X",           "SIN(30*X)*EXP(X)",
                             "10^96*X*X",  "3E+99*(1-2*X)", "2E+99*COS(9*X)",
                             "LN(-1-X*X)", "1E-4000*X"};
  const Real ends[][2] = {{0, 1}, {-1, 2}, {1e-7L, 3e5L}};
  for (const char* text : functions) {
    const auto f = Function(text, "-20", "20");
    const auto polar = Polar(text, "-20", "20");
    const objects::GraphObject* objects[] = {f.get(), polar.get()};
    for (const objects::GraphObject* o : objects)
      for (const auto& e : ends)
        for (int kind = 0; kind <= 3; ++kind) {
          objects::PassScratch s;
          for (int n = objects::kFirstPass; n <= 320; n *= 2)
            EXPECT_EQ(objects::SimpsonPass(*o, e[0], e[1], n, kind, {}, s).value,
                      SimpsonByPoints(*o, e[0], e[1], n, kind))
                << text << " on " << double(e[0]) << ".." << double(e[1]) << " kind " << kind
                << " n " << n << (o == polar.get() ? " polar" : "");
          // The driver's passes over the interval clipped to the domain, whose points
          // the pass before may have made.
          objects::PassSteps steps;
          const objects::Integration r = objects::Integrate(e[0], e[1], kind, *o, {}, {}, &steps);
          for (const objects::PassRecord& p : steps.passes)
            EXPECT_EQ(p.value, SimpsonByPoints(*o, r.a, r.b, p.subintervals, kind))
                << text << " on " << double(e[0]) << ".." << double(e[1]) << " kind " << kind
                << " driver's pass of " << p.subintervals << (o == polar.get() ? " polar" : "");
        }
  }
}

// The passes the method window lists are the ones the result was built from:
// the same result with or without the record, a pass count that doubles, the
// difference the stopping test saw, and the value of the pass that stands.
struct StepsCase {
  const char* y;
  Real a, b;
  int kind;  // 0: the arc length
  int stop_at;
  objects::PassEnd end;
  int passes;
  int result_pass;  // -1: the result is no pass's value
};

TEST(Integrate, TheRecordedPassesAreThoseTheResultCameFrom) {
  using objects::PassEnd;
  const StepsCase cases[] = {
      {"X", 0, 1, 1, 0, PassEnd::kAgreed, 2, 1},                     // exact at once
      {"SQRT(X)", 0, 1, 1, 0, PassEnd::kPassLimit, 5, 4},            // never within 1e-5
      {"X*X", 0, 1, 2, 0, PassEnd::kAgreed, 2, 1},                   // a volume's kernel
      {"X", 6, 7, 1, 0, PassEnd::kOutside, 0, -1},                   // beyond the domain: 0
      {"1", -1, 1, 3, 0, PassEnd::kCrossesAxis, 0, -1},              // refused about Oy
      {"1E+99", 0, 1, 1, 0, PassEnd::kUndefined, 1, -1},             // the sum overflows
      {"SQRT(X)", 0, 1, 1, 1, PassEnd::kStopped, 1, 0},              // the first pass's partial sum
      {"SQRT(X)", 0, 1, 1, Looks(19) + 2, PassEnd::kStopped, 2, 0},  // inside the second
      {"SQRT(X)", 0, 1, 1, Looks(19) + Looks(39) + 1, PassEnd::kStopped, 2, 0},  // after it
      {"X", 0, 1, 0, 0, PassEnd::kAgreed, 2, 1},                                 // chords of a line
      {"SQRT(X)", 0, 1, 0, 0, PassEnd::kPassLimit, 5, 4},  // chords of a curve
  };
  for (const StepsCase& c : cases) {
    SCOPED_TRACE(std::string(c.y) + " kind " + std::to_string(c.kind));
    const auto f = Function(c.y);
    StopAt stop{c.stop_at}, same_stop{c.stop_at};
    objects::PassSteps steps;
    const objects::Integration plain = c.kind ? objects::Integrate(c.a, c.b, c.kind, *f, same_stop)
                                              : objects::MeasureArc(c.a, c.b, *f, same_stop);
    const objects::Integration r = c.kind
                                       ? objects::Integrate(c.a, c.b, c.kind, *f, stop, {}, &steps)
                                       : objects::MeasureArc(c.a, c.b, *f, stop, {}, &steps);
    EXPECT_EQ(r.value, plain.value);
    EXPECT_EQ(r.passes, plain.passes);
    EXPECT_EQ(steps.end, c.end);
    ASSERT_EQ(static_cast<int>(steps.passes.size()), c.passes);
    EXPECT_EQ(steps.result_pass, c.result_pass);
    if (c.result_pass >= 0) {
      const objects::PassRecord& p = steps.passes[static_cast<size_t>(c.result_pass)];
      EXPECT_EQ(p.value, r.value);
    }
    if (c.end == PassEnd::kAgreed || c.end == PassEnd::kPassLimit) {
      EXPECT_EQ(steps.passes.back().value, r.value) << "the last pass is the result";
      EXPECT_EQ(steps.passes.back().subintervals, r.subintervals);
    }
    if (c.end == PassEnd::kUndefined) {
      EXPECT_EQ(r.value, UndefinedValue);
    }
    for (size_t k = 0; k < steps.passes.size(); ++k) {
      const objects::PassRecord& p = steps.passes[k];
      EXPECT_EQ(p.subintervals, objects::kFirstPass << k);
      EXPECT_EQ(p.compared, k > 0 && p.complete && c.end != PassEnd::kUndefined);
      if (p.compared) {
        EXPECT_EQ(p.difference, std::fabs(steps.passes[k - 1].value - p.value));
      }
    }
    if (c.end == PassEnd::kAgreed) {
      EXPECT_LT(steps.passes.back().difference, objects::kAgreement);
    }
    if (c.end == PassEnd::kPassLimit) {
      EXPECT_GE(steps.passes.back().difference, objects::kAgreement);
    }
  }
}
