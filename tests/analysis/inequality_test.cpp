// The scans of the inequalities: marks, roots and asymptote reports on the
// default window, the empty ranges, bisection where numbers are too coarse
// to shrink the bracket, undefined points, Esc, and the system y_i(x) >= 0.
#include "analysis/inequality.h"

#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
