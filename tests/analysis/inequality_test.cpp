// The scans of the inequalities: marks, roots and asymptote reports on the
// default window, the empty ranges, bisection where numbers are too coarse
// to shrink the bracket, undefined points, Esc, the walk of one inequality
// against a plain walk over awkward values, and the system y_i(x) >= 0.
#include "analysis/inequality.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "formula/compiler.h"
#include "formula/evaluator.h"

namespace {

using analysis::InequalityScan;
using analysis::Real;
using analysis::ScanReport;

formula::FormulaCode Compile(const std::string& text) {
  formula::FormulaCode f;
  EXPECT_TRUE(formula::CompileText(text, f)) << text;
  return f;
}

// A row function from a function of one point.
template <class F>
auto Rows(F g) {
  return [g](std::span<const Real> xs, std::span<Real> ys) mutable {
    for (size_t i = 0; i < xs.size(); ++i) ys[i] = g(xs[i]);
  };
}

// The batch evaluation of a formula over the row, as the kinds give it.
auto FormulaRows(const formula::FormulaCode& f) {
  return [&f](std::span<const Real> xs, std::span<Real> ys) {
    formula::EvaluateFormula(xs, 0, f, ys);
  };
}

int Count(const InequalityScan& s, ScanReport::Kind kind) {
  int n = 0;
  for (const ScanReport& r : s.reports) n += r.kind == kind;
  return n;
}

struct Case {
  const char* formula;
  int sign;
  Real a;
  int inside;  // marked steps
  Real inside_from, inside_to;
  std::vector<Real> roots;  // within the bisection's bracket
  int asymptotes;
};

TEST(Inequality, ScansOfTheDefaultWindow) {
  const Case cases[] = {
      // The two roots of x^2 - 1 fall on samples: exact.
      {"X*X-1", analysis::kSignLess, 0, 19, -0.9L, 0.9L, {-1, 1}, 0},
      // Roots right beside a sample are roots, not jumps.
      {"X*X-1.0000001", analysis::kSignLess, 0, 21, -1, 1, {-1, 1}, 0},
      // A steep function: the root test is not absolute in y.
      {"100000*X-3300", analysis::kSignGreater, 0, 49, 0.1L, 4.9L, {0.033L}, 0},
      // A pole between samples, and a pole right beside one.
      {"1/X", analysis::kSignGreater, 0, 49, 0.1L, 4.9L, {}, 1},
      {"1/(X-0.0000001)", analysis::kSignGreater, 0, 49, 0.1L, 4.9L, {}, 1},
      // Undefined points are not solutions; the run of them is one report.
      {"SQRT(X)", analysis::kSignGreater, -1, 50, 0, 4.9L, {}, 1},
      // A value equal to a at a sample is a root there, without bisection.
      {"X", analysis::kSignGreater, 1, 39, 1.1L, 4.9L, {1}, 0},
  };
  for (const Case& c : cases) {
    const formula::FormulaCode f = Compile(c.formula);
    auto g = FormulaRows(f);
    const InequalityScan s = analysis::ScanInequality(g, c.a, c.sign, -5, 5, 100);
    SCOPED_TRACE(c.formula);
    ASSERT_TRUE(s.scanned);
    EXPECT_EQ(s.first, -5);
    EXPECT_EQ(s.last, 5);
    ASSERT_EQ(static_cast<int>(s.inside.size()), c.inside);
    EXPECT_NEAR(double(s.inside.front()), double(c.inside_from), 1e-12);
    EXPECT_NEAR(double(s.inside.back()), double(c.inside_to), 1e-12);
    std::vector<Real> roots;
    for (const ScanReport& r : s.reports)
      if (r.kind == ScanReport::kRoot) roots.push_back(r.x);
    ASSERT_EQ(roots.size(), c.roots.size());
    for (size_t i = 0; i < roots.size(); ++i)
      EXPECT_NEAR(double(roots[i]), double(c.roots[i]), double(analysis::kBisectionWidth));
    EXPECT_EQ(Count(s, ScanReport::kAsymptote), c.asymptotes);
  }
}

TEST(Inequality, AnEmptyRangeScansNothing) {
  int calls = 0;
  auto g = Rows([&calls](Real x) {
    ++calls;
    return x;
  });
  EXPECT_FALSE(analysis::ScanInequality(g, 0, analysis::kSignLess, 5, 5, 100).scanned);
  EXPECT_FALSE(analysis::ScanInequality(g, 0, analysis::kSignLess, 5, 4, 100).scanned);
  EXPECT_EQ(calls, 0);
}

TEST(Inequality, BisectionEndsWhereNumbersCannotHalveTheBracket) {
  // Around 1e18 neighbouring numbers are 0.125 apart: the bracket never gets
  // narrower than 0.002, and the midpoint becomes one of the ends.
  const Real root = 1e18L + 500.3L;
  auto g = Rows([root](Real x) { return x - root; });
  const InequalityScan s =
      analysis::ScanInequality(g, 0, analysis::kSignGreater, 1e18L, 1e18L + 1000, 100);
  ASSERT_EQ(s.reports.size(), 1u);
  EXPECT_EQ(s.reports[0].kind, ScanReport::kRoot);
  EXPECT_NEAR(double(s.reports[0].x - root), 0, 0.25);
}

TEST(Inequality, EscEndsTheScan) {
  auto g = Rows([](Real x) { return x; });
  int polls = 0;
  auto stop = [&polls] { return ++polls == 3; };
  const InequalityScan s = analysis::ScanInequality(g, 0, analysis::kSignGreater, -5, 5, 100, stop);
  EXPECT_TRUE(s.stopped);
  EXPECT_LE(s.inside.size(), 3u);
}

// What the walk of one inequality must find, step by step, from the
// definitions: the marked left ends and the reports with their steps.
struct PlainWalk {
  std::vector<Real> inside;
  struct Event {
    analysis::ReportOrigin origin;
    Real lo, hi, f_lo, f_hi;
  };
  std::vector<Event> events;
};
PlainWalk WalkPlainly(const std::vector<Real>& xs, const std::vector<Real>& ys, Real a, int sign) {
  using O = analysis::ReportOrigin;
  PlainWalk w;
  bool in_run = false;
  for (size_t k = 1; k < xs.size(); ++k) {
    const Real xp = xs[k - 1], x = xs[k], yp = ys[k - 1], y = ys[k];
    if (x == xp) continue;
    if (formula::IsDefined(yp) && (sign == analysis::kSignGreater ? yp > a : yp < a))
      w.inside.push_back(xp);
    const bool undefined = !formula::IsDefined(yp) || !formula::IsDefined(y);
    if (undefined && !in_run) w.events.push_back({O::kUndefinedStep, xp, x, 0, 0});
    in_run = undefined;
    if (yp == a) w.events.push_back({O::kSampleEqual, xp, x, 0, 0});
    const int cp = formula::SignClass(yp - a), cx = formula::SignClass(y - a);
    if (!undefined && cp != 0 && cx != 0 && cp != cx)
      w.events.push_back({O::kSignChange, xp, x, yp, y});
  }
  return w;
}

// Samples drawn from values on both sides of every line the walk draws:
// zeros of both signs, the largest numbers below 2^331 and 2^331 itself, pairs
// whose difference is undefined though both are defined (6e99 - -6e99), the
// undefined ones, infinities, NaN, subnormal numbers and, in the x87 format,
// encodings no arithmetic makes.
std::vector<Real> AwkwardValues() {
  using L = std::numeric_limits<Real>;
  const Real big = std::ldexp(Real(1), 331);
  std::vector<Real> v = {0,
                         -0.0L,
                         1,
                         -1,
                         0.5L,
                         -2.5L,
                         4e99L,
                         -4e99L,
                         4.4e99L,
                         big,
                         -big,
                         std::nextafter(big, Real(0)),
                         -std::nextafter(big, Real(0)),
                         6e99L,
                         -6e99L,
                         9.99e99L,
                         formula::UndefinedValue,
                         -formula::UndefinedValue,
                         std::nextafter(formula::UndefinedValue, Real(0)),
                         formula::UndefinedResult,
                         L::infinity(),
                         -L::infinity(),
                         L::quiet_NaN(),
                         L::denorm_min(),
                         -L::denorm_min(),
                         L::min(),
                         -L::min()};
  if constexpr (L::digits == 64 && sizeof(Real) >= 10) {
    auto make = [](uint16_t top, uint64_t significand) {
      Real r = 0;
      std::memcpy(&r, &significand, 8);
      std::memcpy(reinterpret_cast<unsigned char*>(&r) + 8, &top, 2);
      return r;
    };
    v.push_back(make(0x3FFF, uint64_t{1} << 62));  // an unnormal: no leading bit
    v.push_back(make(0x0000, uint64_t{1} << 63));  // a pseudo-subnormal
  }
  return v;
}

TEST(Inequality, TheWalkFindsWhatAPlainWalkFinds) {
  using O = analysis::ReportOrigin;
  const std::vector<Real> values = AwkwardValues();
  const Real big = std::ldexp(Real(1), 331);
  const Real comparisons[] = {0,
                              -0.0L,
                              1,
                              -1,
                              4e99L,
                              -4e99L,
                              big,
                              1e100L,
                              -9e99L,
                              std::numeric_limits<Real>::denorm_min(),
                              std::numeric_limits<Real>::min(),
                              std::numeric_limits<Real>::quiet_NaN()};
  struct Range {
    Real x0, x1;
  };
  // The default window, and one whose steps are too small to advance x.
  const Range ranges[] = {{-5, 5}, {1e18L, 1e18L + 4}};
  for (const Range& range : ranges)
    for (uint32_t seed = 1; seed <= 24; ++seed) {
      std::vector<Real> xs, ys;
      auto rows = [&](std::span<const Real> t, std::span<Real> y) {
        if (t.size() == 1) {  // a bisection's midpoint
          y[0] = t[0] - range.x0 - 0.3L;
          return;
        }
        uint32_t state = seed;
        for (size_t i = 0; i < t.size(); ++i) {
          state = state * 1103515245u + 12345u;
          y[i] = values[(state >> 16) % values.size()];
        }
        xs.assign(t.begin(), t.end());
        ys.assign(y.begin(), y.end());
      };
      for (const Real a : comparisons)
        for (const int sign : {analysis::kSignLess, analysis::kSignGreater}) {
          analysis::ScanSteps steps;
          const InequalityScan s =
              analysis::ScanInequality(rows, a, sign, range.x0, range.x1, 100, {}, {}, &steps);
          const PlainWalk w = WalkPlainly(xs, ys, a, sign);
          SCOPED_TRACE(testing::Message() << "seed " << seed << ", a " << double(a) << ", sign "
                                          << sign << ", from " << double(range.x0));
          ASSERT_EQ(s.inside, w.inside);
          ASSERT_EQ(steps.reports.size(), w.events.size());
          ASSERT_EQ(s.reports.size(), w.events.size());
          for (size_t k = 0; k < w.events.size(); ++k) {
            const analysis::ReportSteps& r = steps.reports[k];
            const PlainWalk::Event& e = w.events[k];
            EXPECT_EQ(r.origin, e.origin);
            EXPECT_EQ(r.lo, e.lo);
            EXPECT_EQ(r.hi, e.hi);
            if (e.origin == O::kSignChange) {
              EXPECT_EQ(r.f_lo, e.f_lo);
              EXPECT_EQ(r.f_hi, e.f_hi);
            } else {
              EXPECT_EQ(s.reports[k].x, e.lo);
              EXPECT_EQ(s.reports[k].kind,
                        e.origin == O::kSampleEqual ? ScanReport::kRoot : ScanReport::kAsymptote);
            }
          }
          // Without the method's record: the same scan.
          const InequalityScan bare =
              analysis::ScanInequality(rows, a, sign, range.x0, range.x1, 100);
          EXPECT_EQ(bare.inside, s.inside);
          EXPECT_EQ(bare.reports, s.reports);
        }
    }
}

TEST(Inequality, SystemOfTwoLines) {
  const formula::FormulaCode f1 = Compile("X+1"), f2 = Compile("1-X");
  auto g1 = FormulaRows(f1);
  auto g2 = FormulaRows(f2);
  const analysis::RowFunction fs[] = {g1, g2};
  const InequalityScan s = analysis::ScanSystem(fs, -5, 5, 100);
  ASSERT_EQ(s.inside.size(), 21u);  // the samples of [-1, 1]
  EXPECT_EQ(s.inside.front(), -1);
  EXPECT_EQ(s.inside.back(), 1);
  ASSERT_EQ(s.reports.size(), 2u);
  EXPECT_EQ(s.reports[0], (ScanReport{ScanReport::kRoot, -1}));  // entering
  EXPECT_EQ(s.reports[1], (ScanReport{ScanReport::kRoot, 1}));   // leaving
  // Domains that only touch leave nothing to scan.
  EXPECT_FALSE(analysis::ScanSystem(fs, 2, 2, 100).scanned);
}

TEST(Inequality, SystemWithAnUndefinedMember) {
  // The smallest value would hide SQRT's undefined left half.
  const formula::FormulaCode f1 = Compile("SQRT(X)"), f2 = Compile("X*0+1");
  auto g1 = FormulaRows(f1);
  auto g2 = FormulaRows(f2);
  const analysis::RowFunction fs[] = {g1, g2};
  const InequalityScan s = analysis::ScanSystem(fs, -5, 5, 100);
  ASSERT_EQ(s.inside.size(), 50u);
  EXPECT_EQ(s.inside.front(), 0);
  EXPECT_EQ(Count(s, ScanReport::kAsymptote), 1);
}

// The steps of one bisection are each the halving of the one before, from
// the scan step to the reported midpoint, and end as their record says.
void ExpectBisection(const analysis::BisectionSteps& b, Real lo, Real hi, Real x, Real a,
                     const analysis::RowFunction& f) {
  ASSERT_FALSE(b.steps.empty());
  for (size_t k = 0; k < b.steps.size(); ++k) {
    const analysis::BisectionStep& s = b.steps[k];
    EXPECT_EQ(s.lo, lo);
    EXPECT_EQ(s.hi, hi);
    EXPECT_EQ(s.mid, (lo + hi) / 2);
    Real y = 0, at = s.mid;
    f({&at, 1}, {&y, 1});
    EXPECT_EQ(s.value, y);
    if (formula::SignClass(b.f_lo - a) == formula::SignClass(s.value - a))
      lo = s.mid;
    else
      hi = s.mid;
  }
  const analysis::BisectionStep& last = b.steps.back();
  EXPECT_EQ(last.mid, x) << "the last midpoint is what was reported";
  switch (b.end) {
    case analysis::BisectionEnd::kNarrow:
      EXPECT_LT(hi - lo, analysis::kBisectionWidth);
      break;
    case analysis::BisectionEnd::kExact:
      EXPECT_EQ(last.value, a);
      break;
    default:
      ADD_FAILURE() << "ended by " << static_cast<int>(b.end);
  }
}

TEST(Inequality, TheRecordedStepsAreThoseTheReportsCameFrom) {
  struct StepsCase {
    const char* formula;
    int sign;
    Real a;
    std::vector<analysis::ReportOrigin> origins;
  };
  using O = analysis::ReportOrigin;
  const StepsCase cases[] = {
      {"X*X-2", analysis::kSignLess, 0, {O::kSignChange, O::kSignChange}},    // bisected roots
      {"X*X-1", analysis::kSignLess, 0, {O::kSampleEqual, O::kSampleEqual}},  // on samples
      {"1/(X-0.05)", analysis::kSignGreater, 0, {O::kSignChange}},  // a jump between samples
      {"SQRT(X)-1", analysis::kSignGreater, 0, {O::kUndefinedStep, O::kSampleEqual}},
      {"X", analysis::kSignGreater, 0.333, {O::kSignChange}},  // a comparison value
  };
  for (const StepsCase& c : cases) {
    SCOPED_TRACE(c.formula);
    const formula::FormulaCode code = Compile(c.formula);
    auto rows = FormulaRows(code);
    const analysis::RowFunction f = rows;
    analysis::ScanSteps steps;
    const InequalityScan plain = analysis::ScanInequality(f, c.a, c.sign, -5, 5, 100);
    const InequalityScan s = analysis::ScanInequality(f, c.a, c.sign, -5, 5, 100, {}, {}, &steps);
    EXPECT_EQ(s.reports, plain.reports);
    EXPECT_EQ(s.inside, plain.inside);
    EXPECT_EQ(steps.step, Real(10) / 100);
    ASSERT_EQ(steps.reports.size(), s.reports.size());
    ASSERT_EQ(steps.reports.size(), c.origins.size());
    for (size_t k = 0; k < s.reports.size(); ++k) {
      const analysis::ReportSteps& r = steps.reports[k];
      const ScanReport& report = s.reports[k];
      EXPECT_EQ(r.origin, c.origins[k]);
      switch (r.origin) {
        case O::kSignChange: {
          ASSERT_EQ(r.bisections.size(), 1u);
          const analysis::BisectionSteps& b = r.bisections[0];
          EXPECT_EQ(b.f_lo, r.f_lo);
          EXPECT_NE(formula::SignClass(r.f_lo - c.a), formula::SignClass(r.f_hi - c.a));
          ExpectBisection(b, r.lo, r.hi, report.x, c.a, f);
          const bool root_rule =
              r.rule == analysis::RootRule::kNearer || r.rule == analysis::RootRule::kBeside;
          EXPECT_EQ(root_rule, report.kind == ScanReport::kRoot);
          break;
        }
        case O::kSampleEqual:
          EXPECT_EQ(report.kind, ScanReport::kRoot);
          EXPECT_EQ(report.x, r.lo);
          break;
        default:
          EXPECT_EQ(report.kind, ScanReport::kAsymptote);
          EXPECT_EQ(report.x, r.lo);
          break;
      }
    }
  }
  // y = 1/(x - 0.05) jumps through infinity: farther from 0 at the end.
  const formula::FormulaCode pole = Compile("1/(X-0.05)");
  auto rows = FormulaRows(pole);
  analysis::ScanSteps steps;
  analysis::ScanInequality(rows, 0, analysis::kSignGreater, -5, 5, 100, {}, {}, &steps);
  ASSERT_EQ(steps.reports.size(), 1u);
  EXPECT_EQ(steps.reports[0].rule, analysis::RootRule::kFarther);
}

TEST(Inequality, EscInABisectionKeepsTheStepsOfTheReportsBeforeIt) {
  const formula::FormulaCode f = Compile("X*X-2");
  auto rows = FormulaRows(f);
  // The stop is asked after every bisection step and every scan step: the
  // first root's bisection and the scan steps before the second one go by,
  // and a stop inside the second bisection ends the scan.
  analysis::ScanSteps all;
  analysis::ScanInequality(rows, 0, analysis::kSignLess, -5, 5, 100, {}, {}, &all);
  ASSERT_EQ(all.reports.size(), 2u);
  const int scan_steps_before = static_cast<int>(std::lround((all.reports[1].lo + 5) * 10));
  const int asks_to_second =
      static_cast<int>(all.reports[0].bisections[0].steps.size()) + scan_steps_before;
  int asked = 0;
  analysis::ScanSteps steps;
  const InequalityScan s = analysis::ScanInequality(
      rows, 0, analysis::kSignLess, -5, 5, 100, [&] { return ++asked == asks_to_second + 1; }, {},
      &steps);
  EXPECT_TRUE(s.stopped);
  ASSERT_EQ(s.reports.size(), 1u);
  EXPECT_EQ(steps.reports.size(), 1u);
}

TEST(Inequality, TheSystemsStepsNameTheFunctionThatDecided) {
  struct SystemCase {
    const char* f1;
    const char* f2;
    std::vector<analysis::ReportOrigin> origins;
  };
  using O = analysis::ReportOrigin;
  const SystemCase cases[] = {
      {"X+1.05", "1-X/3", {O::kBoundary, O::kBoundary}},  // two bisections
      {"X+1", "1-X", {O::kBoundary, O::kBoundary}},       // zeros at samples
      {"SQRT(X)", "X*0+1", {O::kUndefinedStep}},          // an undefined half
  };
  for (const SystemCase& c : cases) {
    SCOPED_TRACE(std::string(c.f1) + ", " + c.f2);
    const formula::FormulaCode f1 = Compile(c.f1), f2 = Compile(c.f2);
    auto g1 = FormulaRows(f1);
    auto g2 = FormulaRows(f2);
    const analysis::RowFunction fs[] = {g1, g2};
    analysis::ScanSteps steps;
    const InequalityScan plain = analysis::ScanSystem(fs, -5, 5, 100);
    const InequalityScan s = analysis::ScanSystem(fs, -5, 5, 100, {}, {}, &steps);
    EXPECT_EQ(s.reports, plain.reports);
    ASSERT_EQ(steps.reports.size(), c.origins.size());
    for (size_t k = 0; k < s.reports.size(); ++k) {
      const analysis::ReportSteps& r = steps.reports[k];
      EXPECT_EQ(r.origin, c.origins[k]);
      if (r.origin != O::kBoundary) continue;
      // Entering: the largest of the functions' crossings; leaving: the smallest.
      ASSERT_FALSE(r.bisections.empty());
      Real w = r.entering ? -formula::UndefinedValue : formula::UndefinedValue;
      for (const analysis::BisectionSteps& b : r.bisections) {
        const Real x = b.zero_at_end ? (b.f_lo == 0 ? r.lo : r.hi) : b.steps.back().mid;
        if (!b.zero_at_end) ExpectBisection(b, r.lo, r.hi, x, 0, fs[b.function]);
        w = r.entering ? std::max(w, x) : std::min(w, x);
      }
      EXPECT_EQ(s.reports[k].x, w);
    }
  }
  // Entering where y1 = x + 1.05 turns non-negative, leaving where 1 - x/3 turns negative.
  const formula::FormulaCode f1 = Compile("X+1.05"), f2 = Compile("1-X/3");
  auto g1 = FormulaRows(f1);
  auto g2 = FormulaRows(f2);
  const analysis::RowFunction fs[] = {g1, g2};
  analysis::ScanSteps steps;
  analysis::ScanSystem(fs, -5, 5, 100, {}, {}, &steps);
  ASSERT_EQ(steps.reports.size(), 2u);
  EXPECT_TRUE(steps.reports[0].entering);
  EXPECT_EQ(steps.reports[0].bisections[0].function, 0);
  EXPECT_FALSE(steps.reports[1].entering);
  EXPECT_EQ(steps.reports[1].bisections[0].function, 1);
}

}  // namespace
