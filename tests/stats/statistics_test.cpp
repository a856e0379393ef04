// The numerics of a sample without the screen: the three readers over real
// data files, the grouping on one grid, interval look-up, mode, median, the
// means, and the editor's lines read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/format_number.h"
#include "platform/files.h"
#include "stats/statistics.h"

namespace {

using formula::Real;
using stats::ReadStatus;
using stats::ValueArray;

enum Form { kVariants, kFrequencies, kRelative };

class Statistics : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InitFiles();
    formula::InitEvaluator();
    path_ = (std::filesystem::temp_directory_path() /
             ("talx1_stats_" + std::to_string(getpid()) + ".txt"))
                .string();
  }
  void TearDown() override { std::filesystem::remove(path_); }

  // Reads the text as a data file of the form.
  stats::ReadResult Read(const std::string& text, Form form, int N = 50) {
    std::ofstream(path_, std::ios::binary) << text;
    platform::TextFile file;
    EXPECT_EQ(file.Open(path_), 0);
    const stats::NumberSource next = stats::FileNumbers(file);
    values_.fill(-7);
    switch (form) {
      case kVariants:
        return stats::ReadVariants(next, values_);
      case kFrequencies:
        return stats::ReadFrequencies(next, values_);
      default:
        return stats::ReadRelativeFrequencies(next, N, values_);
    }
  }
  std::vector<Real> Taken(int n) const {
    return std::vector<Real>(values_.begin() + 1, values_.begin() + 1 + n);
  }

  std::string path_;
  ValueArray values_{};
};

struct ReadCase {
  const char* text;
  Form form;
  int N;
  ReadStatus status;
  std::vector<Real> values;  // sorted, when accepted
  const char* why;
};

TEST_F(Statistics, ReadersTakeNumbersAsFormulasAndCheckTheSample) {
  const ReadCase cases[] = {
      {"1 2 3 4", kVariants, 0, ReadStatus::kTooFew, {}, "four variants are too few"},
      {"5 1 4 2 3", kVariants, 0, ReadStatus::kAccepted, {1, 2, 3, 4, 5}, "five are enough"},
      {"1,2;3 x 4/2 5e+0", kVariants, 0, ReadStatus::kAccepted, {1, 2, 2, 3, 5}, "separators"},
      {"1,2;3 x 4/2 5e0", kVariants, 0, ReadStatus::kTooFew, {}, "5e0 does not compile"},
      {"1..2 1 2 3 4 5", kVariants, 0, ReadStatus::kAccepted, {1, 2, 3, 4, 5}, "1..2 skipped"},
      {"7 7 7 7 7 7", kVariants, 0, ReadStatus::kAllEqual, {}, "all equal"},
      {"1E-99 1E-99 1E-99 1E-99 2E-99",
       kVariants,
       0,
       ReadStatus::kAllEqual,
       {},
       "bars would pass the undefined height"},
      {"1 2 2 2", kFrequencies, 0, ReadStatus::kAccepted, {1, 1, 2, 2}, "four from two pairs"},
      {"3 2.6 4 -2", kFrequencies, 0, ReadStatus::kAccepted, {3, 3, 3, 4, 4}, "rounded, |f|"},
      {"1 0 2 2 3 2", kFrequencies, 0, ReadStatus::kAccepted, {2, 2, 3, 3}, "zero adds nothing"},
      {"1 2 2 1..2 3 2", kFrequencies, 0, ReadStatus::kAccepted, {1, 1, 3, 3}, "pair skipped"},
      {"1 0.5 2 0.5", kRelative, 5, ReadStatus::kAccepted, {1, 1, 2, 2}, "2.5 rounds to 2"},
      {"1 0.4995 2 0.5",
       kRelative,
       10,
       ReadStatus::kAccepted,
       {1, 1, 1, 1, 1, 2, 2, 2, 2, 2},
       "0.9995 passes"},
      {"1 0.498 2 0.5", kRelative, 10, ReadStatus::kBadSum, {}, "0.998 is refused"},
  };
  for (const ReadCase& c : cases) {
    const stats::ReadResult r = Read(c.text, c.form, c.N);
    EXPECT_EQ(r.status, c.status) << c.why;
    if (c.status != ReadStatus::kAccepted) {
      EXPECT_EQ(values_[1], -7) << c.why << ": refused data leave the values alone";
      continue;
    }
    EXPECT_EQ(r.n, static_cast<int>(c.values.size())) << c.why;
    EXPECT_EQ(Taken(r.n), c.values) << c.why;
    EXPECT_EQ(values_[static_cast<size_t>(r.n) + 1], formula::UndefinedValue) << c.why;
    EXPECT_EQ(values_[1000], formula::UndefinedValue) << c.why;
  }
  EXPECT_NEAR(static_cast<double>(Read("1 0.498 2 0.5", kRelative, 10).sum), 0.998, 1e-12);
}

TEST_F(Statistics, AtMostAThousandValuesAndHugeFrequenciesStayBounded) {
  std::string many;
  for (int i = 1; i <= 1200; ++i) many += std::to_string(i) + " ";
  stats::ReadResult r = Read(many, kVariants);
  ASSERT_EQ(r.status, ReadStatus::kAccepted);
  EXPECT_EQ(r.n, 1000);
  EXPECT_EQ(values_[1000], 1000);

  // Frequencies far beyond any integer fill the sample to 1000 and no further.
  for (const char* text : {"2 5 1 1E+50", "2 5 1 -1E+99", "2 5 1 1E+50 3 1E+50"}) {
    r = Read(text, kFrequencies);
    SCOPED_TRACE(text);
    ASSERT_EQ(r.status, ReadStatus::kAccepted);
    EXPECT_EQ(r.n, 1000);
    EXPECT_EQ(values_[5], 1);
    EXPECT_EQ(values_[1000], 2);
  }
  // 1e50 does not compile (an exponent needs its sign): the pair is skipped.
  EXPECT_EQ(Read("2 5 1 1e50", kFrequencies).n, 5);
  // N w far beyond any integer: the count is bounded first, and the sum refuses.
  r = Read("1 2E+97 2 0.5", kRelative, 1000);
  EXPECT_EQ(r.status, ReadStatus::kBadSum);
}

// A sample of the listed values over [a, b] with k intervals.
struct Grouped {
  ValueArray x{};
  stats::CountArray cum{};
  stats::GroupArray groups{};
  stats::Grouping g;
  int n = 0, k = 0;
  bool ok = false;
  Grouped(std::vector<Real> v, Real a, Real b, int intervals)
      : n(static_cast<int>(v.size())), k(intervals) {
    for (size_t i = 0; i < v.size(); ++i) x[i + 1] = v[i];
    ok = stats::GroupSample(x, n, k, a, b, cum, groups, g);
  }
  int Count(int i) const { return cum[static_cast<size_t>(i)] - cum[static_cast<size_t>(i) - 1]; }
};

TEST_F(Statistics, ValuesOnRoundBoundariesCountToTheRightOnTheOneGrid) {
  // 0, 0.1, ..., 1.0 as typed: adding 0.1 ten times misses several of them.
  std::vector<Real> typed;
  for (int i = 0; i <= 10; ++i) {
    formula::FormulaCode f;
    ASSERT_TRUE(formula::CompileText(i == 10 ? "1" : "0." + std::to_string(i), f));
    typed.push_back(formula::EvaluateFormula(0, 0, f));
  }
  Grouped s(typed, 0, 1, 10);
  ASSERT_TRUE(s.ok);
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(s.Count(i), 1) << "interval " << i;
  EXPECT_EQ(s.Count(10), 2) << "b lies in the last, closed interval";
  for (int i = 1; i <= 9; ++i) {
    // On the same grid the boundary belongs to the interval on its left.
    EXPECT_EQ(stats::IntervalOf(0, 1, 10, typed[static_cast<size_t>(i)]), i);
    EXPECT_EQ(stats::IntervalOf(0, 1, 10, typed[static_cast<size_t>(i)] + 1e-12L), i + 1);
  }
  EXPECT_EQ(stats::IntervalOf(0, 1, 10, -5), 1);
  EXPECT_EQ(stats::IntervalOf(0, 1, 10, 7), 10);
  EXPECT_EQ(stats::Boundary(0, 1, 10, 10), 1);
}

TEST_F(Statistics, IntervalOfEndsWhenTheWidthIsAbsorbed) {
  Grouped s({1e20L, 1e20L, 1e20L + 8, 1e20L + 16, 1e20L + 16}, 1e20L, 1e20L + 16, 30);
  ASSERT_TRUE(s.ok);
  // A unit in the last place here is 8: boundaries 23..30 all fall on b.
  EXPECT_EQ(stats::Boundary(s.g.a, s.g.b, 23, 30), 1e20L + 16);
  EXPECT_EQ(stats::IntervalOf(s.g.a, s.g.b, 30, 1e20L + 16), 23);
  EXPECT_EQ(stats::IntervalOf(s.g.a, s.g.b, 30, 1e21L), 30);
  EXPECT_EQ(s.cum[30], 5);
}

TEST_F(Statistics, GroupingWidensTheDomainAndFindsRunsModeAndMedian) {
  Grouped s({1, 2, 2, 3, 3, 3, 4, 5}, 2, 4, 4);
  ASSERT_TRUE(s.ok);
  EXPECT_EQ(s.g.a, 1);
  EXPECT_EQ(s.g.b, 5);
  EXPECT_EQ(s.g.h, 1);
  EXPECT_EQ(s.g.distinct, 5);
  EXPECT_EQ(s.groups[3], (stats::SampleGroup{3, 6}));
  EXPECT_EQ(s.Count(1), 1);  // smallest value in interval 1
  EXPECT_EQ(s.Count(4), 2);  // 4 and b in interval 4
  EXPECT_EQ(s.x[0], 0);
  EXPECT_EQ(s.x[9], 0);
  EXPECT_DOUBLE_EQ(static_cast<double>(s.g.mean), 23.0 / 8);
  EXPECT_EQ(s.g.relFreqTop, 3.0L / 8);
  EXPECT_EQ(s.g.maxDensity, 3.0L / 8);
  EXPECT_EQ(s.g.minDensity, 1.0L / 8);
  // Interval 3 ([3, 4)) holds 3 values, neighbours 2 and 2: 3 + (3-2)/(6-2-2).
  EXPECT_EQ(s.g.mode, 3.5L);
  EXPECT_EQ(s.g.median, 3);

  // Equal counts everywhere: the last interval is modal and the mode its left end.
  Grouped equal({1, 1.5, 2, 2.5, 3, 3.5}, 1, 4, 3);
  ASSERT_TRUE(equal.ok);
  EXPECT_EQ(equal.g.mode, 3);
  // k equal to the number of distinct values: the modal interval's midpoint.
  Grouped distinct({1, 2, 2, 3}, 1, 3, 3);
  ASSERT_TRUE(distinct.ok);
  EXPECT_EQ(distinct.g.mode, 1 + 2.0L / 3 + 1.0L / 3);
  EXPECT_EQ(distinct.g.median, 2);
  // The most frequent value is the largest: the polygon's top is its share.
  Grouped top({1, 2, 5, 5, 5}, 1, 5, 2);
  EXPECT_EQ(top.g.relFreqTop, 3.0L / 5);

  Grouped odd({1, 2, 3, 4, 5}, 1, 5, 2), even({1, 2, 3, 4}, 1, 4, 2);
  EXPECT_EQ(odd.g.median, 3);
  EXPECT_EQ(even.g.median, 2.5L);
}

TEST_F(Statistics, GroupingClearsTheWholeCountArrayAndRefusesWhatItCannotUse) {
  Grouped s({1, 2, 3, 4}, 1, 4, 30);
  s.cum.fill(0x7777);
  s.groups.fill({0x5555, 0x5555});
  ASSERT_TRUE(stats::GroupSample(s.x, 4, 30, 1, 4, s.cum, s.groups, s.g));
  EXPECT_EQ(s.cum[30], 4);
  EXPECT_EQ(s.cum[31], 0);
  EXPECT_EQ(s.cum[1001], 0);
  EXPECT_EQ(s.groups[5], stats::SampleGroup{});

  struct Bad {
    std::vector<Real> v;
    int k;
    Real a;
    const char* why;
  };
  const Bad bad[] = {
      {{1, 2, 3, 4}, 1, 0, "one interval"},
      {{1, 2, 3, 4}, 31, 0, "more than 30 intervals"},
      {{2, 2, 2, 2}, 4, 0, "all equal: no width"},
      {{1, 3, 2, 4}, 4, 0, "not ascending"},
      {{1, 2, 3, 1e100L}, 4, 0, "an undefined value"},
      {{1, 2, 3, 4}, 4, NAN, "an undefined domain end"},
  };
  for (const Bad& b : bad) {
    Grouped g(b.v, b.a, 5, b.k);
    EXPECT_FALSE(g.ok) << b.why;
  }
  Grouped none({}, 0, 1, 4);
  EXPECT_FALSE(none.ok);
}

TEST_F(Statistics, TheMeansOfTheCharacteristicsWindow) {
  auto means = [](std::vector<Real> v) {
    ValueArray x{};
    for (size_t i = 0; i < v.size(); ++i) x[i + 1] = v[i];
    return stats::SampleMeans(x, static_cast<int>(v.size()));
  };
  EXPECT_NEAR(static_cast<double>(means({1, 2, 4, 8}).geometric), std::sqrt(8.0), 1e-15);
  EXPECT_NEAR(static_cast<double>(means({-1, 2, 4, 8}).geometric), -std::sqrt(8.0), 1e-15);
  EXPECT_NEAR(static_cast<double>(means({-1, -2, 4, 8}).geometric), std::sqrt(8.0), 1e-15);
  EXPECT_EQ(means({0, 1, 2, 4}).geometric, 0);
  EXPECT_NEAR(static_cast<double>(means({0, 1, 2, 4}).harmonic), 4 / 1.75, 1e-15);
  EXPECT_EQ(means({0, 0, 0, 0}).harmonic, 0);
  EXPECT_NEAR(static_cast<double>(means({1, 2, 3, 4}).quadratic), std::sqrt(7.5), 1e-15);

  // A product would stop growing (or underflow); the mean of the logarithms does not.
  std::vector<Real> twenties(999, 20);
  twenties.push_back(21);
  EXPECT_NEAR(static_cast<double>(means(twenties).geometric),
              std::exp((999 * std::log(20.0) + std::log(21.0)) / 1000), 1e-12);
  EXPECT_NEAR(static_cast<double>(means(std::vector<Real>(1000, 1e-5L)).geometric), 1e-5, 1e-18);
}

TEST_F(Statistics, EditorLinesReadBackToTheSameSample) {
  // Values whose relative frequency does not fit beside them in 26 characters.
  Grouped s({-9999.123456789L, -9999.123456789L, 0.5L, 1, 1, 1}, -10000, 1, 2);
  ASSERT_TRUE(s.ok);
  const auto lines = stats::RelativeFrequencyLines(s.x, s.groups, s.g.distinct, s.n);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "-9999.123456789 2/6");  // 0.333333333 would not fit
  EXPECT_EQ(lines[1], "0.5 0.166666667");
  for (const std::string& l : lines) EXPECT_LE(l.size(), 26u);
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  const stats::ReadResult r = Read(text, kRelative, 6);
  ASSERT_EQ(r.status, ReadStatus::kAccepted);
  EXPECT_EQ(Taken(r.n), std::vector<Real>(s.x.begin() + 1, s.x.begin() + 7));

  const auto pairs = stats::FrequencyLines(s.x, s.groups, s.g.distinct);
  EXPECT_EQ(pairs, (std::vector<std::string>{"-9999.123456789 2", "0.5 1", "1 3"}));
  EXPECT_EQ(stats::VariantLines(s.x, 3),
            (std::vector<std::string>{"-9999.123456789", "-9999.123456789", "0.5"}));
}

TEST_F(Statistics, SturgesRule) {
  EXPECT_EQ(stats::SturgesIntervals(50), 7);
  EXPECT_EQ(stats::SturgesIntervals(1000), 11);
}

}  // namespace
