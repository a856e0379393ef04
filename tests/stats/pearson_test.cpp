// Pearson's test without the screen: the table against the chi-square
// quantiles, the snapping of a level, the sum's guard on expected counts, and
// the checks of a sample against a density and against a second sample.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/format_number.h"
#include "objects/default_formulas.h"
#include "objects/explicit_function.h"
#include "platform/files.h"
#include "stats/pearson.h"
#include "stats/sample.h"
#include "stats/value_table.h"

namespace {

using formula::Real;

// The table as printed, with the digits each entry claims.
const char* const kPrinted[30][6] = {
    {"6.6", "5.0", "3.8", "0.0039", "0.00098", "0.00016"},
    {"9.2", "7.4", "6.0", "0.103", "0.051", "0.02"},
    {"11.3", "9.348", "7.8", "0.352", "0.216", "0.115"},
    {"13.3", "11.1", "9.5", "0.711", "0.484", "0.297"},
    {"15.1", "12.8", "11.1", "1.15", "0.831", "0.554"},
    {"16.8", "14.4", "12.6", "1.64", "1.24", "0.872"},
    {"18.5", "16.0", "14.1", "2.17", "1.69", "1.24"},
    {"20.1", "17.5", "15.5", "2.73", "2.18", "1.65"},
    {"21.7", "19.0", "16.9", "3.33", "2.7", "2.09"},
    {"23.2", "20.5", "18.3", "3.94", "3.25", "2.56"},
    {"24.7", "21.9", "19.7", "4.57", "3.82", "3.05"},
    {"26.2", "23.3", "21.0", "5.23", "4.4", "3.57"},
    {"27.7", "24.7", "22.4", "5.89", "5.01", "4.11"},
    {"29.1", "26.1", "23.7", "6.57", "5.63", "4.66"},
    {"30.6", "27.5", "25.0", "7.26", "6.26", "5.23"},
    {"32.0", "28.8", "26.3", "7.96", "6.91", "5.81"},
    {"33.4", "30.2", "27.6", "8.67", "7.56", "6.41"},
    {"34.8", "31.5", "28.9", "9.39", "8.23", "7.01"},
    {"36.2", "32.9", "30.1", "10.1", "8.91", "7.63"},
    {"37.6", "34.2", "31.4", "10.9", "9.59", "8.26"},
    {"38.9", "35.5", "32.7", "11.6", "10.3", "8.9"},
    {"40.3", "36.8", "33.9", "12.3", "11.0", "9.54"},
    {"41.6", "38.1", "35.2", "13.1", "11.7", "10.2"},
    {"43.0", "39.4", "36.4", "13.8", "12.4", "10.9"},
    {"44.3", "40.6", "37.7", "14.6", "13.1", "11.5"},
    {"45.6", "41.9", "38.9", "15.4", "13.8", "12.2"},
    {"47.0", "43.2", "40.1", "16.2", "14.6", "12.9"},
    {"48.3", "44.5", "41.3", "16.9", "15.3", "13.6"},
    {"49.6", "45.7", "42.6", "17.7", "16.0", "14.3"},
    {"50.9", "47.0", "43.8", "18.5", "16.8", "15.0"},
};

// P(X > c) for a chi-square variable with df degrees of freedom: 1 minus the
// regularised lower incomplete gamma function P(df/2, c/2), by its series.
long double UpperTail(int df, long double c) {
  const long double s = df / 2.0L, x = c / 2;
  long double term = 1 / s, sum = term;
  for (int n = 1; n < 2000 && term > sum * 1e-20L; ++n) {
    term *= x / (s + n);
    sum += term;
  }
  return 1 - std::exp(s * std::log(x) - x - std::lgamma(s)) * sum;
}

long double Quantile(int df, long double alpha) {
  long double lo = 0, hi = 200;
  for (int i = 0; i < 200; ++i) {
    const long double mid = (lo + hi) / 2;
    (UpperTail(df, mid) > alpha ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

TEST(PearsonTable, EveryEntryIsTheQuantileToItsPrintedDigits) {
  for (int df = 1; df <= 30; ++df) {
    for (int i = 1; i <= 6; ++i) {
      const std::string printed = kPrinted[df - 1][i - 1];
      const size_t point = printed.find('.');
      const int decimals =
          point == std::string::npos ? 0 : static_cast<int>(printed.size() - point - 1);
      const long double q = Quantile(df, stats::AlphaLevel(i));
      EXPECT_EQ(stats::ChiSquareCritical(df, i), std::stold(printed)) << df << " " << i;
      EXPECT_LE(std::fabs(q - std::stold(printed)), 0.5L * std::pow(10.0L, -decimals) + 1e-12L)
          << "df " << df << ", level " << stats::AlphaLevel(i) << ": " << printed << " vs " << q;
    }
  }
  // The older printed 9.4 for df 3 at 0.025 is off by more than its last digit.
  EXPECT_GT(std::fabs(Quantile(3, 0.025L) - 9.4L), 0.05L);
  EXPECT_EQ(stats::ChiSquareCritical(0, 1), 0);
  EXPECT_EQ(stats::ChiSquareCritical(31, 1), 0);
  EXPECT_EQ(stats::ChiSquareCritical(10, 3), 18.3L);  // 0.05 with k = 11
}

TEST(PearsonTable, LevelsSnapUpAndNeverPassTheSixth) {
  struct Case {
    Real alpha;
    int index;
  } cases[] = {
      {0.01L, 1},  {0.01L * (1 + 1e-12L), 1},  // one unit off still 0.01
      {0.011L, 2}, {0.03L, 3},
      {0.5L, 4},   {0.95L, 4},
      {0.99L, 6},  {0.995L, 6},  // above the last level: stays there
      {1e30L, 6},  {-1, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(stats::SnapAlphaIndex(c.alpha), c.index) << c.alpha;
  EXPECT_EQ(stats::AlphaLevel(stats::kDefaultAlphaIndex), 0.95L);
}

TEST(PearsonSum, ExpectedCountsThatAreNotPositiveCountAsOne) {
  stats::CountArray cum{};
  cum[1] = 3;
  cum[2] = 5;
  cum[3] = 9;  // counts 3, 2, 4 over [0, 3]
  std::vector<Real> mids;
  const Real chi2 = stats::PearsonSum(cum, 3, 0, 3, [&](Real x) -> Real {
    mids.push_back(x);
    return x < 1 ? 0 : (x < 2 ? -5 : 1e200L);
  });
  EXPECT_EQ(mids, (std::vector<Real>{0.5L, 1.5L, 2.5L}));
  EXPECT_EQ(chi2, 4 + 1 + 9);  // (3-1)^2 + (2-1)^2 + (4-1)^2
  EXPECT_EQ(stats::ExpectedCount(2.5L), 2.5L);
  EXPECT_EQ(stats::ExpectedCount(NAN), 1);
}

class Pearson : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InitFiles();
    formula::InitEvaluator();
    objects::InitDefaultFormulas();
    stats::InitStats();
  }
  static std::unique_ptr<stats::SampleObject> Sample(std::vector<Real> v, Real a, Real b, int k) {
    auto s = std::make_unique<stats::SampleObject>(11);
    s->count = static_cast<uint16_t>(v.size());
    for (size_t i = 0; i < v.size(); ++i) s->values[i + 1] = v[i];
    s->intervalCount = static_cast<int16_t>(k);
    s->DomainMinExpr.value = a;
    s->DomainMaxExpr.value = b;
    s->Recompute();
    return s;
  }
  static std::unique_ptr<objects::ExplicitFunction> Function(const char* text, Real a, Real b) {
    formula::FormulaCode f, fa, fb;
    EXPECT_TRUE(formula::CompileText(text, f));
    EXPECT_TRUE(formula::CompileText(formula::FormatNumber(a), fa));
    EXPECT_TRUE(formula::CompileText(formula::FormatNumber(b), fb));
    return std::make_unique<objects::ExplicitFunction>(f, fa, fb, 5);
  }
  static stats::PearsonOutcome Test(const stats::SampleObject& s, const objects::GraphObject& m) {
    return stats::PearsonStatistic(s, m);
  }
};

TEST_F(Pearson, ADensityIsCheckedForItsDomainAndItsIntegral) {
  const auto s = Sample({0.5, 1.5, 1.5, 2.5, 2.5, 2.5, 3.5, 3.5}, 0, 4, 4);
  // 0.95 over the model's whole domain passes, 0.85 does not.
  stats::PearsonOutcome r = Test(*s, *Function("0.95/4", 0, 4));
  EXPECT_EQ(r.refusal, stats::PearsonRefusal::kNone);
  EXPECT_EQ(r.df, 3);
  const Real e = 0.95L / 4 * 8;  // expected per interval: density * h * n
  EXPECT_NEAR(
      static_cast<double>(r.chi2),
      static_cast<double>(
          ((1 - e) * (1 - e) + (2 - e) * (2 - e) + (3 - e) * (3 - e) + (2 - e) * (2 - e)) / e),
      1e-12);
  EXPECT_EQ(Test(*s, *Function("0.85/4", 0, 4)).refusal, stats::PearsonRefusal::kIntegral);
  EXPECT_EQ(Test(*s, *Function("1/4", 0.1L, 4)).refusal, stats::PearsonRefusal::kDomains);
  EXPECT_EQ(Test(*s, *Function("1/5", 0, 5)).refusal, stats::PearsonRefusal::kNone);

  // A density dipping below 0 still integrates to 1; its negative expected
  // counts are 1, so the statistic stays a sum of squares.
  r = Test(*s, *Function("0.25+0.3*(X-2)", 0, 4));
  ASSERT_EQ(r.refusal, stats::PearsonRefusal::kNone);
  EXPECT_GT(r.chi2, 0);
  const Real e1 = 1;  // at x = 0.5 the density is -0.2
  const Real e2 = (0.25L - 0.15L) * 8, e3 = (0.25L + 0.15L) * 8, e4 = (0.25L + 0.45L) * 8;
  EXPECT_NEAR(static_cast<double>(r.chi2),
              static_cast<double>((1 - e1) * (1 - e1) / e1 + (2 - e2) * (2 - e2) / e2 +
                                  (3 - e3) * (3 - e3) / e3 + (2 - e4) * (2 - e4) / e4),
              1e-9);
}

TEST_F(Pearson, AValueTablesPolynomialIsADensityToo) {
  const auto s = Sample({0.5, 1.5, 1.5, 2.5, 2.5, 2.5, 3.5, 3.5}, 0, 4, 4);
  stats::TableObject table(5);
  objects::TablePointArray points{};
  points[1] = {0, 0.25L};
  points[2] = {4, 0.25L};
  ASSERT_TRUE(table.AdoptTable(points, 2, 0));
  table.Recompute();
  ASSERT_NEAR(static_cast<double>(table.PointY(2)), 0.25, 1e-15);
  const stats::PearsonOutcome r = Test(*s, table);
  ASSERT_EQ(r.refusal, stats::PearsonRefusal::kNone);
  EXPECT_NEAR(static_cast<double>(r.chi2), 1, 1e-12);  // counts 1, 2, 3, 2 against 2 each
}

TEST_F(Pearson, ASecondSampleIsTheModelThroughItsHistogram) {
  const auto s = Sample({0.5, 1.5, 1.5, 2.5, 2.5, 2.5, 3.5, 3.5}, 0, 4, 4);
  const auto model = Sample({0.2, 0.4, 1.2, 1.4, 2.2, 2.4, 3.2, 3.4, 3.6, 3.8}, 0, 4, 2);
  const stats::PearsonOutcome r = Test(*s, *model);
  ASSERT_EQ(r.refusal, stats::PearsonRefusal::kNone);
  // The model's halves hold 4 and 6 of 10 values over a width of 2: densities
  // 0.2 and 0.3. Times the tested sample's width 1 and n = 8, the expected
  // counts of its four intervals are 1.6, 1.6, 2.4 and 2.4 (8 in all, as
  // the observed 1, 2, 3, 2); the model's own width would double them.
  const Real lo = 1.6L, hi = 2.4L;
  EXPECT_NEAR(static_cast<double>(r.chi2),
              static_cast<double>((1 - lo) * (1 - lo) / lo + (2 - lo) * (2 - lo) / lo +
                                  (3 - hi) * (3 - hi) / hi + (2 - hi) * (2 - hi) / hi),
              1e-12);
  EXPECT_NEAR(static_cast<double>(r.chi2), 0.52 / 1.6 + 0.52 / 2.4, 1e-15);
  // Equal widths: the model's width and the sample's are one number, and the
  // sum is the one over density times that width, to the bit.
  const auto same = Sample({0.2, 0.4, 1.2, 1.4, 1.6, 2.2, 2.4, 3.2, 3.4, 3.6}, 0, 4, 4);
  const stats::PearsonOutcome q = Test(*s, *same);
  ASSERT_EQ(q.refusal, stats::PearsonRefusal::kNone);
  const Real n = s->count;
  EXPECT_EQ(q.chi2, stats::PearsonSum(s->cumCounts, 4, 0, 4, [&](Real x) {
              return same->DensityAt(x) * same->intervalWidth * n;
            }));
  // Its step distribution function integrates to more than 1: refused.
  model->chartType = stats::kChartStepCdf;
  EXPECT_EQ(Test(*s, *model).refusal, stats::PearsonRefusal::kIntegral);
}

// The method window's terms are the sum's own: added in order they give the
// statistic to the bit, each with the observed and the expected count the
// sum took (a count of 0 expected taken as 1).
TEST_F(Pearson, TheTermsSumToTheStatistic) {
  const auto s = Sample({0.1, 0.5, 1.1, 1.5, 1.5, 2.5, 2.5, 2.5, 3.5, 3.5, 3.7}, 0, 4, 4);
  const auto model = Sample({0.2, 0.4, 1.2, 1.4, 2.2, 2.4, 3.2, 3.4, 3.6, 3.8}, 0, 4, 2);
  const auto density = Function("0.25+0.3*(X-2)", 0, 4);  // negative at the first midpoint
  for (const objects::GraphObject* m : {static_cast<const objects::GraphObject*>(density.get()),
                                        static_cast<const objects::GraphObject*>(model.get())}) {
    std::vector<stats::PearsonTerm> terms;
    const stats::PearsonOutcome plain = Test(*s, *m);
    const stats::PearsonOutcome r = stats::PearsonStatistic(*s, *m, &terms);
    ASSERT_EQ(r.refusal, stats::PearsonRefusal::kNone);
    EXPECT_EQ(r.chi2, plain.chi2);
    ASSERT_EQ(terms.size(), 4u);
    Real sum = 0, observed = 0;
    for (size_t i = 0; i < terms.size(); ++i) {
      const stats::PearsonTerm& t = terms[i];
      sum += t.term;
      observed += t.observed;
      EXPECT_EQ(t.observed, s->cumCounts[i + 1] - s->cumCounts[i]);
      EXPECT_EQ(t.term, (t.observed - t.expected) * (t.observed - t.expected) / t.expected);
      EXPECT_GT(t.expected, 0);
    }
    EXPECT_EQ(sum, r.chi2);
    EXPECT_EQ(observed, s->count);
    EXPECT_GT(r.chi2, 0);
  }
}

}  // namespace
