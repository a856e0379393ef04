// The plotter's walk against a plain one written from the plotting rules
// (every point asked of the object, every test in long double): the same
// segments, bit for bit, on formulas with poles, edges, steep stretches and
// vanishing steps, for x as the parameter and for x asked of the object.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "objects/explicit_function.h"
#include "objects/plot_curve.h"
#include "objects/plot_sampling.h"

namespace {

using formula::Real;
using objects::CurvePlan;
using objects::GraphObject;
using objects::Segment;
using objects::Window;

// The comparison is strict, so the bound itself counts as undefined, and a NaN fails it too
// without a test of its own.
bool Defined(Real v) {
  return std::fabs(v) < formula::UndefinedValue;
}

// Two points are joined only if all four coordinates are defined and y changes by at most nine
// tenths of the height: with height 10 a change of 8.5 is drawn and one of 9.5 leaves a gap. The
// factor is the double 0.9 widened; 0.9L would move the bound in its last bits.
bool Joinable(Real x0, Real y0, Real x1, Real y1, Real height) {
  return Defined(x0) && Defined(y0) && Defined(x1) && Defined(y1) &&
         std::fabs(y0 - y1) <= Real(0.9) * height;
}

// Walks again over the stretch where the curve becomes defined or undefined. With h0 = 0.1 and h
// cut to 0.01 it starts 0.1 before t, moves by 0.001 and crosses the step holding the change by
// 0.0001. The first segment starts from x0, y0, the outer walk's last point before t.
void PlainEdge(const GraphObject& o, Real t, Real h, Real x0, Real y0, Real height,
               std::vector<Segment>& out) {
  Real s = t - 10 * h, xs0 = x0, ys0 = y0, hs = h / 10, e = 0;
  bool refining = false, chained = false;
  while (s <= t + h) {
    const Real xs1 = o.PointX(s), ys1 = o.PointY(s);
    const bool joined = Joinable(xs0, ys0, xs1, ys1, height);
    if (joined) out.push_back({xs0, ys0, xs1, ys1, chained});
    chained = joined;
    // The change lies within the step that ended at s: keep s as the end, go back one step and
    // cross it in tenths. The flag keeps the same change, met again on the way, from shrinking the
    // step once more.
    if (Defined(ys0) != Defined(ys1) && !refining) {
      e = s;
      s = s - hs;
      hs = hs / 10;
      refining = true;
    }
    if (refining && s >= e) {
      refining = false;
      hs = 10 * hs;
    }
    // Ends the loop when rounding swallows the step. In the window 1..1+1e-15 with 100 points h0
    // is about 1e-17, and a thousandth of it is less than half the last place of 1, so s would
    // stand still.
    if (!(s + hs > s)) break;
    s = s + hs;
    xs0 = xs1;
    ys0 = ys1;
  }
}

std::vector<Segment> PlainWalk(const GraphObject& o, const CurvePlan& p) {
  std::vector<Segment> out;
  const Real h0 = p.h0;
  // Negated so that a NaN step is refused along with zero and negative ones.
  if (!(h0 > 0) || !std::isfinite(h0)) return out;
  Real h = h0, x0 = o.PointX(p.tA), y0 = o.PointY(p.tA), t = p.tA + h;
  bool chained = false;
  while (t <= p.tB) {
    const Real x1 = o.PointX(t), y1 = o.PointY(t);
    const bool joined = Joinable(x0, y0, x1, y1, p.height);
    if (joined) out.push_back({x0, y0, x1, y1, chained});
    chained = joined;
    // The rise is measured against the step just used, so the slope limit is 10 for both step
    // sizes: with h0 = 0.1 a rise above 1 leads to steps of 0.01, which last while each rises by
    // more than 0.1.
    h = std::fabs(y1 - y0) > 10 * h ? h0 / 10 : h0;
    if (Defined(y0) != Defined(y1)) {
      // Needs the h chosen above: PlainEdge goes back ten of them, which is one whole h0 once h is
      // h0 / 10. Its segments come in between, so the next one here starts a new chain.
      PlainEdge(o, t, h, x0, y0, p.height, out);
      chained = false;
    }
    const Real next = t + h;
    x0 = x1;
    y0 = y1;
    if (!(next > t)) break;
    t = next;
  }
  // The steps seldom land on tB, so a last segment closes the gap. If they do land there, it has
  // no length but is still listed.
  if (p.tA <= p.tB) {
    const Real x1 = o.PointX(p.tB), y1 = o.PointY(p.tB);
    if (Joinable(x0, y0, x1, y1, p.height)) out.push_back({x0, y0, x1, y1, chained});
  }
  return out;
}

formula::FormulaCode Compiled(const char* text) {
  formula::FormulaCode f;
  EXPECT_TRUE(formula::CompileText(text, f)) << text;
  return f;
}

// x asked of the object: the plotter cannot take t for it.
class Stretched : public objects::ExplicitFunction {
 public:
  using ExplicitFunction::ExplicitFunction;
  // x equals t only at t = 0.5, so a walk that took t for x would show.
  Real PointX(Real t) const override { return t * 3 - 1; }
  bool PointXIsParameter() const override { return false; }
};

// Compares the ten bytes of the extended value and leaves out the padding of a long double. Unlike
// ==, it tells -0 from 0 and accepts equal NaNs.
bool Same(Real a, Real b) {
  return std::memcmp(&a, &b, 10) == 0;
}

TEST(PlotWalk, GivesTheSegmentsOfThePlainWalk) {
  formula::InitEvaluator();
  const char* formulas[] = {"SIN(X)/X",    "1/X",     "TG(X)",    "SQRT(X)",  "LN(X)",
                            "SQRT(1-X*X)", "EXP(X)",  "X*10^50",  "SIN(1/X)", "INT(X)",
                            "LN(-1-X*X)",  "10^99*X", "ACOS(X/2)"};
  const Window windows[] = {{-5, 5, -5, 5},           {-1, 1, -1.5L, 1.5L},
                            {-7, 3, -40, 40},         {0.1L, 0.2L, -3, 3},
                            {-5, 5, 0.5L, 0.6L},      {1, 1 + 1e-15L, 0, 2},
                            {-100, 100, -1e6L, 1e6L}, {-1e150L, 1e150L, -1e150L, 1e150L}};
  size_t compared = 0;
  for (const char* y : formulas) {
    const objects::ExplicitFunction f(Compiled(y), Compiled("-5"), Compiled("5"), 11);
    // x beyond 1e100 is undefined too: an interval reaching far beyond it
    // (no formula has such a value; a damaged desktop record might).
    objects::ExplicitFunction wide(Compiled(y), Compiled("-5"), Compiled("5"), 11);
    wide.DomainMinExpr.value = -1e150L;
    wide.DomainMaxExpr.value = 1e101L;
    const Stretched g(Compiled(y), Compiled("-2"), Compiled("3"), 11);
    for (const Window& w : windows) {
      for (int n : {10, 100, 500}) {
        for (const GraphObject* o :
             {static_cast<const GraphObject*>(&f), static_cast<const GraphObject*>(&wide),
              static_cast<const GraphObject*>(&g)}) {
          const CurvePlan plan = objects::PlanCurve(*o, w, n);
          const std::vector<Segment> want = PlainWalk(*o, plan);
          const std::vector<Segment> got = objects::SampleCurve(*o, plan);
          // Must stop the test on a difference, as the loop below indexes both lists by one count.
          ASSERT_EQ(got.size(), want.size()) << y << " n=" << n << " " << double(w.MinX);
          for (size_t i = 0; i < got.size(); ++i) {
            const Segment &a = got[i], &b = want[i];
            ASSERT_TRUE(Same(a.x0, b.x0) && Same(a.y0, b.y0) && Same(a.x1, b.x1) &&
                        Same(a.y1, b.y1) && a.continues == b.continues)
                << y << " n=" << n << " segment " << i;
          }
          compared += got.size();
        }
      }
    }
  }
  // Two empty lists agree as well, and LN(-1-X*X) gives nothing else; the total shows that real
  // segments were compared.
  EXPECT_GT(compared, 100000u);
}

// Values that differ from the bound by less than a double can hold must still fall on the right
// side, hence the neighbours of both u and its double.
TEST(PlotWalk, TheQuickDefinednessTestAgreesAtTheBound) {
  const Real u = formula::UndefinedValue;
  const Real inf = std::numeric_limits<Real>::infinity();
  const double ud = static_cast<double>(u);
  const Real values[] = {
      0,
      -0.0L,
      1,
      u,
      -u,
      std::nextafter(u, Real(0)),  // the largest defined magnitude
      -std::nextafter(u, Real(0)),
      std::nextafter(u, inf),
      ud,  // 1e100 in double lies on one side of the bound
      std::nextafter(ud, 0.0),
      std::nextafter(ud, 1e300),
      std::nextafter(Real(ud), Real(0)),
      std::nextafter(Real(ud), inf),
      3e303L,
      1e4000L,  // beyond the range of double
      -1e4000L,
      1e-4000L,
      inf,
      -inf,
      std::numeric_limits<Real>::quiet_NaN(),
  };
  for (Real v : values) {
    EXPECT_EQ(objects::sampling::DefinedFast(v), Defined(v)) << static_cast<double>(v);
  }
}

}  // namespace

namespace {

// The bound comparisons decided on doubles agree with the long double ones,
// also where a and b round to the same double.
TEST(PlotWalk, TheQuickBoundComparisonsAgreeAtTies) {
  const Real inf = std::numeric_limits<Real>::infinity();
  const Real nan = std::numeric_limits<Real>::quiet_NaN();
  const Real bounds[] = {0.9L * 10.2L, 0.02L, 1e-3000L, 3e303L, 1e4000L, 0, inf};
  for (Real b : bounds) {
    const double bd = static_cast<double>(b);
    const Real near[] = {b,
                         std::nextafter(b, Real(0)),
                         std::nextafter(b, inf),
                         static_cast<Real>(bd),
                         std::nextafter(static_cast<Real>(bd), Real(0)),
                         std::nextafter(static_cast<Real>(bd), inf),
                         b / 2,
                         b * 2,
                         0,
                         inf,
                         nan};
    for (Real a : near) {
      EXPECT_EQ(objects::sampling::AtMost(a, b, bd), a <= b)
          << static_cast<double>(a) << " " << static_cast<double>(b);
    }
  }
}

// The rise of a step told on doubles agrees with the long double rise where
// it lies within the roundings of the bound, of y1 and of y0 from it: the
// points y1 sweep a few double units about y0 +- rise, in steps of a few
// long double units, on values far from 0 and near the ends of the double
// range.
TEST(PlotWalk, TheRiseToldOnDoublesAgreesWithLongDouble) {
  using objects::sampling::RiseAbove;
  using objects::sampling::RiseAtMost;
  const Real inf = std::numeric_limits<Real>::infinity();
  const Real nan = std::numeric_limits<Real>::quiet_NaN();
  const Real bounds[] = {0.9L * 10.2L, 0.02L, 1e-3000L, 1e-310L, 3e303L, 1e4000L, 0, inf, nan};
  const Real bases[] = {0, 3.7L, -1e6L, 1e-305L, 2.5e303L, -3e303L, 1e4000L, inf, nan};
  int fast = 0;  // cases told on doubles (the rest went to long double)
  for (Real b : bounds) {
    const double bd = static_cast<double>(b);
    for (Real y0 : bases)
      for (Real rise : {b, Real(bd), b * (1 + 0x1p-50L), b * (1 - 0x1p-50L), b / 2, b * 2, Real(0)})
        for (Real side : {1, -1}) {
          const Real centre = y0 + side * rise;
          const Real unit = (std::fabs(centre) + std::fabs(rise)) * 0x1p-58L;
          for (int k = -40; k <= 40; ++k) {
            const Real y1 = centre + k * unit;
            const double y1d = static_cast<double>(y1), y0d = static_cast<double>(y0);
            const double r = std::fabs(y1d - y0d), m = objects::sampling::RiseSpread(y1d, y0d);
            const Real exact = std::fabs(y1 - y0);
            if (r + m < bd || r - m > bd) ++fast;
            ASSERT_EQ(RiseAtMost(r, m, bd, y1, y0, b), exact <= b)
                << static_cast<double>(y1) << " " << y0d << " " << static_cast<double>(b);
            ASSERT_EQ(RiseAbove(r, m, bd, y1, y0, b), exact > b)
                << static_cast<double>(y1) << " " << y0d << " " << static_cast<double>(b);
          }
        }
  }
  EXPECT_GT(fast, 5000);  // the doubles tell most
  // The worst roundings: y0 and y1 each nearly half a double unit off their
  // doubles, in the same or opposite directions, and the bound a fraction of
  // a unit from the rise.
  for (Real base : {Real(-1e6), Real(3.7), Real(1e-310), Real(2.5e303)})
    for (Real scale : {Real(8.9), Real(0.02), Real(1e-300), Real(1e-310)}) {
      const double d0 = static_cast<double>(base);
      const Real u0 = static_cast<Real>(std::nextafter(d0, HUGE_VAL)) - d0;
      const double d1 = static_cast<double>(d0 + scale);
      const Real u1 = static_cast<Real>(std::nextafter(d1, HUGE_VAL)) - d1;
      for (Real f0 : {-0.49L, 0.0L, 0.49L})
        for (Real f1 : {-0.49L, 0.0L, 0.49L})
          for (Real g : {-0.5L, -0.1L, 0.0L, 0.1L, 0.5L}) {
            const Real y0 = d0 + f0 * u0, y1 = d1 + f1 * u1;
            const Real b = std::fabs(y1 - y0) + g * (u0 + u1);
            const double y1d = static_cast<double>(y1), y0d = static_cast<double>(y0);
            const double r = std::fabs(y1d - y0d), m = objects::sampling::RiseSpread(y1d, y0d);
            const double bd = static_cast<double>(b);
            const Real exact = std::fabs(y1 - y0);
            EXPECT_EQ(RiseAtMost(r, m, bd, y1, y0, b), exact <= b)
                << static_cast<double>(y1) << " " << y0d << " " << static_cast<double>(b);
            EXPECT_EQ(RiseAbove(r, m, bd, y1, y0, b), exact > b)
                << static_cast<double>(y1) << " " << y0d << " " << static_cast<double>(b);
          }
    }
}

}  // namespace
