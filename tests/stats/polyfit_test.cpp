// The numerics of the value table: the fit, its text, Horner's rule, the
// exact quicksort and the building of a table from a file's numbers.
#include "stats/polyfit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "stats/value_table.h"

namespace {

using formula::Real;
using stats::Coefficients;
using stats::TablePoint;

TEST(PolyFit, LineAndExactParabola) {
  const std::vector<TablePoint> p = {{0, 1}, {1, 3}, {2, 5}};
  Coefficients c{};
  ASSERT_TRUE(stats::FitPolynomial(p, 1, c));
  EXPECT_EQ(stats::PolynomialText(c, 1), "2x+1");
  // Degree 2 through three points: exact, the x^2 term zero or tiny.
  ASSERT_TRUE(stats::FitPolynomial(p, 2, c));
  EXPECT_LT(std::fabs(c[2]), 1e-15L);
  for (const TablePoint& q : p) EXPECT_NEAR(stats::EvaluatePolynomial(c, 2, q.x), q.y, 1e-15L);
}

TEST(PolyFit, LeastSquaresOfScatteredPoints) {
  // y = 1 + x - 0.5x^2 plus residuals orthogonal to 1, x, x^2 on these x:
  // the fit recovers the polynomial.
  const std::vector<Real> x = {-2, -1, 0, 1, 2};
  const std::vector<Real> r = {1, -4, 6, -4, 1};  // fourth differences: orthogonal to degree 2
  std::vector<TablePoint> p;
  for (size_t i = 0; i < x.size(); ++i) p.push_back({x[i], 1 + x[i] - 0.5L * x[i] * x[i] + r[i]});
  Coefficients c{};
  ASSERT_TRUE(stats::FitPolynomial(p, 2, c));
  EXPECT_NEAR(c[0], 1, 1e-15L);
  EXPECT_NEAR(c[1], 1, 1e-15L);
  EXPECT_NEAR(c[2], -0.5L, 1e-15L);
  EXPECT_EQ(c[3], 0);
}

TEST(PolyFit, ZeroPivotRefusedAndCoefficientsKept) {
  // Two points fitted at degree 4: the normal equations are singular.
  const std::vector<TablePoint> two = {{0, 1}, {1, 2}};
  Coefficients c{};
  c[0] = 42;
  EXPECT_FALSE(stats::FitPolynomial(two, 4, c));
  EXPECT_EQ(c[0], 42);
  // All x equal: singular already at degree 1.
  EXPECT_FALSE(stats::FitPolynomial(std::vector<TablePoint>{{3, 1}, {3, 2}}, 1, c));
  // Points so close together that the coefficients of x overflow.
  EXPECT_FALSE(
      stats::FitPolynomial(std::vector<TablePoint>{{1e-3000L, 1}, {-1e-3000L, 2}, {0, 3}}, 2, c));
  EXPECT_EQ(c[0], 42);
  // Far apart, where sums of powers would overflow, the fit on x mapped to
  // [-1, 1] goes through the three points.
  const std::vector<TablePoint> far = {{1e1300L, 1}, {-1e1300L, 2}, {1, 3}};
  stats::PolynomialFit fit;
  ASSERT_TRUE(stats::FitPolynomial(far, 2, fit));
  for (const TablePoint& q : far)
    EXPECT_NEAR(stats::EvaluateShifted(fit.shifted, q.x), q.y, 1e-17L);
}

TEST(PolyFit, FormulaText) {
  struct Case {
    Coefficients c;
    int d;
    const char* text;
  } cases[] = {
      {{1, -2, 0.5L}, 2, "0.5x^2-2x+1"},
      {{1, -1}, 1, "-x+1"},        // coefficient -1 prints as "-x", a constant 1 as "+1"
      {{}, 3, ""},                 // all zero: the caption is "Y(x)=" alone
      {{1, 2, 0}, 2, "+2x+1"},     // c[d] exactly 0: the text begins with "+"
      {{-3}, 0, "-3"},             // a negative constant alone keeps its sign
      {{0, 1, 0, 1}, 3, "x^3+x"},  // no number before unit coefficients
      {{0.25L, 0, 0, 0, 0, 0, 0, -2}, 7, "-2x^7+0.25"},
  };
  for (const Case& k : cases) EXPECT_EQ(stats::PolynomialText(k.c, k.d), k.text) << k.text;
}

TEST(PolyFit, HornerStopsAtTheUndefinedValue) {
  const Coefficients c = {1, 0, 1e60L};
  EXPECT_EQ(stats::EvaluatePolynomial(c, 2, 2), 4e60L + 1);
  EXPECT_EQ(stats::EvaluatePolynomial(c, 2, 1e30L), formula::UndefinedResult);
  EXPECT_EQ(stats::EvaluatePolynomial(Coefficients{}, 3, 7), 0);
  EXPECT_EQ(stats::EvaluatePolynomial(Coefficients{5}, 0, 1e300L), 5);
}

TEST(Quicksort, WhichRepeatedXSurvives) {
  // The middle point is the pivot; the first scan stops at once and swaps,
  // so the second point of x = 1 comes first and is the one kept.
  std::vector<TablePoint> p = {{1, 1}, {1, 2}, {2, 0}};
  stats::QuicksortByX(p, 0, 2);
  EXPECT_EQ(p, (std::vector<TablePoint>{{1, 2}, {1, 1}, {2, 0}}));
  EXPECT_EQ(stats::KeepFirstOfEqualX(p), (std::vector<TablePoint>{{1, 2}, {2, 0}}));
  // A longer list ends sorted by x, every point kept.
  std::vector<TablePoint> q;
  for (int i = 0; i < 300; ++i)
    q.push_back({static_cast<Real>((i * 37) % 101), static_cast<Real>(i)});
  stats::QuicksortByX(q, 0, 299);
  EXPECT_TRUE(std::is_sorted(q.begin(), q.end(), [](auto& a, auto& b) { return a.x < b.x; }));
  Real sum = 0;
  for (const TablePoint& t : q) sum += t.y;
  EXPECT_EQ(sum, 299 * 300 / 2);
}

TEST(BuildTable, PairsSortsAndRefuses) {
  std::vector<TablePoint> t;
  // Seven numbers: three points, the seventh ignored.
  const std::vector<Real> seven = {3, 30, 1, 10, 2, 20, 9};
  ASSERT_EQ(stats::BuildTable(seven, t), stats::TableCheck::kOk);
  EXPECT_EQ(t, (std::vector<TablePoint>{{1, 10}, {2, 20}, {3, 30}}));
  const std::vector<Real> three = {1, 2, 3};
  EXPECT_EQ(stats::BuildTable(three, t), stats::TableCheck::kTooFew);
  const std::vector<Real> same_x = {5, 1, 5, 2, 5, 3};
  EXPECT_EQ(stats::BuildTable(same_x, t), stats::TableCheck::kAllEqualX);
  EXPECT_EQ(t.size(), 3u);  // refused tables leave the output alone
  // At most 500 points are taken.
  std::vector<Real> many;
  for (int i = 0; i < 1200; ++i) many.push_back(i);
  ASSERT_EQ(stats::BuildTable(many, t), stats::TableCheck::kOk);
  EXPECT_EQ(t.size(), 500u);
}

TEST(PointLines, APairThatDoesNotFitGoesOnTwoLines) {
  EXPECT_EQ(stats::PointLines(1, -2.5L),
            (std::vector<std::string>{"1 -2.5" + std::string(20, ' ')}));
  const auto lines = stats::PointLines(-12345.6789L, -12345.6789L);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].substr(0, 15), "-1.23456789E+04");
  for (const std::string& l : lines) EXPECT_EQ(l.size(), 26u);
}

// The sweep over degrees: every degree the points allow, each its own fit
// measured at the points, but the chosen degree's row, which is the table's
// fit itself; the sums of squares fall as the degree grows and vanish once
// the polynomial runs through every point.
TEST(PolyFit, TheDegreeSweepKeepsTheTablesOwnFit) {
  const std::vector<TablePoint> p = {{0, 1}, {1, 3}, {2, 4}, {3, 4}, {4, 6.5L}, {5, 5}};
  stats::PolynomialFit fit;
  ASSERT_TRUE(stats::FitPolynomial(p, 2, fit));
  const stats::FitQuality own = stats::MeasureFit(p, fit.shifted);
  ASSERT_TRUE(own.defined);
  Real squares = 0, largest = 0;
  for (const TablePoint& q : p) {
    const Real r = stats::EvaluateShifted(fit.shifted, q.x) - q.y;
    squares += r * r;
    largest = std::max(largest, std::fabs(r));
  }
  EXPECT_EQ(own.squares, squares);
  EXPECT_EQ(own.largest, largest);

  stats::FitQuality marked = own;
  marked.largest = -1;  // the row of the chosen degree is the one passed in, not a new fit
  const std::vector<stats::FitQuality> rows = stats::DegreeSweep(p, marked);
  ASSERT_EQ(rows.size(), 6u);  // degrees 0..5: m - 1 below 7
  for (size_t d = 0; d < rows.size(); ++d) {
    EXPECT_EQ(rows[d].degree, static_cast<int>(d));
    EXPECT_TRUE(rows[d].fitted);
    if (d > 0) {
      EXPECT_LE(rows[d].squares, rows[d - 1].squares * (1 + 1e-15L) + 1e-30L);
    }
  }
  EXPECT_EQ(rows[2].largest, -1);
  EXPECT_EQ(rows[2].squares, own.squares);
  EXPECT_LT(rows[5].squares, 1e-20L);  // through all six points
  // Eight points and more: degrees up to 7.
  std::vector<TablePoint> many;
  for (int i = 0; i < 12; ++i) many.push_back({Real(i), Real(i * i % 7)});
  EXPECT_EQ(stats::DegreeSweep(many, own).size(), 8u);
}

}  // namespace
