// The sample object without the screen: its stored record and the arrays
// behind it, the refusal of records whose counts do not fit, the chart
// values at a point, the chart layouts and the frequency table; and the
// scratch-file names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "../work_dir.h"
#include "formula/evaluator.h"
#include "formula/records.h"
#include "objects/default_formulas.h"
#include "objects/graph_object.h"
#include "platform/files.h"
#include "stats/sample.h"
#include "stats/sample_charts.h"
#include "stats/scratch_names.h"

namespace {

using formula::Real;
using stats::SampleObject;

// Builds small samples in memory and compares what the object computes, saves, loads and draws
// with figures that can be worked out by hand. Each test runs in its own working directory,
// because every sample reserves a scratch name there when it is constructed. Make fills and
// computes a sample, and Saved turns it into bytes. The record tests then check those bytes at
// fixed offsets, load them back or damage them, so a change of record layout must be followed here
// offset by offset.
class Sample : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory is entered before anything else because scratch names are formed in the
    // current directory, and a test compares their parent path with dir_.
    work_.Enter("sample");
    dir_ = work_.path();
    formula::InitEvaluator();
    objects::InitDefaultFormulas();
    stats::InitStats();
  }
  // Samples are locals of the test bodies, so they are destroyed, and their scratch files deleted,
  // before the directory is left.
  void TearDown() override { work_.Leave(); }
  // The values must be given ascending and not empty: the first and last become the domain's ends,
  // and loading refuses values out of order. They are stored from index 1. Recompute needs the
  // count, values, interval count and domain in place, so it comes after them; hasData is set by
  // hand.
  static std::unique_ptr<SampleObject> Make(std::vector<Real> v, int k) {
    auto s = std::make_unique<SampleObject>(5);
    s->count = static_cast<uint16_t>(v.size());
    for (size_t i = 0; i < v.size(); ++i) s->values[i + 1] = v[i];
    s->intervalCount = static_cast<int16_t>(k);
    s->DomainMinExpr.value = v.front();
    s->DomainMaxExpr.value = v.back();
    s->Recompute();
    s->hasData = true;
    return s;
  }
  static std::vector<uint8_t> Saved(const objects::GraphObject& o) {
    formula::RecordWriter out;
    o.Save(out);
    return out.Take();
  }
  testutil::WorkDir work_;
  std::string dir_;
};

// Reads a little-endian 16-bit number, low byte first: F4 1D gives 0x1DF4. The caller must make
// sure that at + 1 is still inside the bytes.
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

TEST_F(Sample, ANewSampleStartsEmptyWithSturgesIntervalsAndTheLevel095) {
  SampleObject s(11);
  EXPECT_EQ(s.count, 50);
  // Sturges' rule gives 1 + log2(50), about 6.6, which becomes 7 intervals.
  EXPECT_EQ(s.intervalCount, 7);
  EXPECT_EQ(s.alphaIndex, 4);
  EXPECT_EQ(s.alpha, 0.95L);
  EXPECT_EQ(s.ArgLetter, 'S');
  EXPECT_FALSE(s.hasData);
  // Values are counted from 1, so index 1000 is the last place of a full sample.
  EXPECT_EQ(s.values[1000], 0);
  EXPECT_EQ(std::filesystem::path(s.tempFileName).parent_path(), dir_);
  EXPECT_EQ(std::filesystem::path(s.tempFileName).extension(), ".STA");
}

TEST_F(Sample, TheRecordAndItsArraysAreWrittenAndReadBack) {
  const auto s = Make({1, 2, 2, 3, 4, 4, 4, 5, 6, 7}, 4);
  s->chartType = stats::kChartPolygon;
  // Make computed the extent for the chart type a new sample has. Without this call the stored
  // extent would differ from the one the load derives for a polygon, and the byte comparison below
  // would fail.
  s->SetExtentFromChartType();
  s->inputFileName.Assign("data.txt");
  const std::vector<uint8_t> bytes = Saved(*s);
  // The arrays follow a fixed part of 3168 bytes. With n = 10 and k = 4 they hold n + 2 values of
  // 10 bytes, k + 2 counts of 2 bytes and n + 2 runs of 4 bytes; the run array is sized by n, not
  // by the 7 runs in use.
  ASSERT_EQ(bytes.size(), 3168u + 12 * 10 + 6 * 2 + 12 * 4);
  EXPECT_EQ(U16(bytes, 2472), 0x1DF4);  // the kind marker
  EXPECT_EQ(bytes[2486], stats::kChartPolygon);
  EXPECT_EQ(bytes[2487], 8);  // the input file name's length
  EXPECT_EQ(U16(bytes, 3039), 10);
  EXPECT_EQ(U16(bytes, 3131), 4);
  EXPECT_EQ(bytes[3133], 4);
  EXPECT_EQ(U16(bytes, 3144), 7);  // runs
  EXPECT_EQ(bytes[3146], 1);
  EXPECT_EQ(bytes[3147], 0);
  EXPECT_EQ(U16(bytes, 3168 + 120 + 2 * 4), 10);  // cumCounts[4] = n

  formula::RecordReader in(bytes);
  const auto loaded = objects::LoadKind(objects::kKindSample, in);
  ASSERT_NE(loaded, nullptr);
  // The array lengths come from the stored counts, so nothing left over shows that the load and
  // the save agree on them.
  EXPECT_EQ(in.Remaining(), 0u);
  const auto* back = static_cast<const SampleObject*>(loaded.get());
  // Destroying a sample deletes its scratch file, so two objects sharing one name would delete
  // each other's.
  EXPECT_NE(back->tempFileName, s->tempFileName) << "a fresh scratch name";
  // The scratch name takes 256 bytes from 2743, directly after the 256 of the input name at 2487.
  std::vector<uint8_t> again = Saved(*back);
  // Everything but the old scratch name comes back byte for byte.
  for (size_t i = 2743; i < 2999; ++i) again[i] = bytes[i];
  EXPECT_EQ(again, bytes);
}

TEST_F(Sample, WhatALoadCanDeriveFromTheValuesIsComputedAnew) {
  const auto s = Make({1, 2, 2, 3, 4, 4, 4, 5, 6, 7}, 4);
  s->chartType = stats::kChartStepCdf;
  const Real mode = s->mode, median = s->median, mean = s->mean;
  s->mode = 6;  // stored values that no longer fit the sample
  s->median = 1;
  s->mean = 0;
  s->ExtentMaxY = 123;
  const std::vector<uint8_t> bytes = Saved(*s);
  formula::RecordReader in(bytes);
  const auto loaded = objects::LoadKind(objects::kKindSample, in);
  ASSERT_NE(loaded, nullptr);
  const auto* back = static_cast<const SampleObject*>(loaded.get());
  EXPECT_EQ(back->mode, mode);
  EXPECT_EQ(back->median, median);
  EXPECT_EQ(back->mean, mean);
  EXPECT_EQ(back->ExtentMaxY, 1) << "the top of a distribution function";
  // A record whose run count is 0: read, and its runs counted anew.
  std::vector<uint8_t> no_runs = bytes;
  no_runs[3144] = no_runs[3145] = 0;
  formula::RecordReader in2(no_runs);
  const auto again = objects::LoadKind(objects::kKindSample, in2);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(static_cast<const SampleObject*>(again.get())->distinctCount, s->distinctCount);
  EXPECT_EQ(static_cast<const SampleObject*>(again.get())->distinctCount, 7);
}

TEST_F(Sample, RecordsWhoseCountsDoNotFitAreRefused) {
  const auto s = Make({1, 2, 2, 3, 4, 4, 4, 5, 6, 7}, 4);
  const std::vector<uint8_t> good = Saved(*s);
  struct Damage {
    size_t offset;
    std::vector<uint8_t> bytes;
    const char* why;
  };
  const size_t values = 3168, counts = values + 120, runs = counts + 12;
  const Damage damages[] = {
      {3039, {0, 0}, "n = 0"},
      {3039, {0xE9, 0x03}, "n = 1001"},
      {3039, {3, 0}, "n = 3"},
      {3131, {1, 0}, "k = 1"},
      {3131, {31, 0}, "k = 31"},
      {3131, {0xFF, 0xFF}, "k = -1"},
      {2486, {4}, "chart type 4"},
      {3133, {0}, "level index 0"},
      {3133, {7}, "level index 7"},
      {3144, {11, 0}, "more runs than values"},
      {runs + 4 * 2 + 2, {11, 0}, "a run ending past n"},
      {runs + 4 * 1, {0xFF, 0xFF}, "a negative run count"},
      {counts + 2 * 2, {0xFF, 0x7F}, "a count above n"},
      {values + 10 * 3, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}, "an infinite value"},
      {values + 10 * 1, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x02, 0x40}, "values not ascending"},
  };
  for (const Damage& d : damages) {
    std::vector<uint8_t> bad = good;
    std::memcpy(bad.data() + d.offset, d.bytes.data(), d.bytes.size());
    formula::RecordReader in(bad);
    EXPECT_EQ(objects::LoadKind(objects::kKindSample, in), nullptr) << d.why;
  }
  for (size_t cut : {size_t{100}, size_t{3167}, good.size() - 1}) {
    formula::RecordReader in(std::span<const uint8_t>(good.data(), cut));
    EXPECT_EQ(objects::LoadKind(objects::kKindSample, in), nullptr) << "cut at " << cut;
  }
}

TEST_F(Sample, ChartValuesAtAPoint) {
  const auto s = Make({0, 1, 1, 2, 3, 4}, 4);  // intervals of width 1: 1, 2, 1, 2 values
  EXPECT_EQ(s->PointY(0.5), 1 / 6.0L);
  EXPECT_EQ(s->PointY(1), 1 / 6.0L) << "a boundary gives the interval on its left";
  EXPECT_EQ(s->PointY(1.5), 2 / 6.0L);
  EXPECT_EQ(s->PointY(-9), 1 / 6.0L);
  EXPECT_EQ(s->PointY(9), 2 / 6.0L);
  s->chartType = stats::kChartStepCdf;
  // Four of the six values, 0, 1, 1 and 2, lie at or below 2.5.
  EXPECT_EQ(s->PointY(2.5), 4 / 6.0L);
  s->chartType = stats::kChartContinuousCdf;
  EXPECT_EQ(s->PointY(2.5), 0);
  s->chartType = stats::kChartPolygon;
  EXPECT_EQ(s->PointY(2.5), 0);
}

TEST_F(Sample, ChartLayoutsFollowTheGrid) {
  const auto s = Make({0, 1, 1, 2, 3, 4}, 4);
  const objects::Window w{-2, 6, -1, 2};
  s->chartType = stats::kChartHistogram;
  stats::ChartLayout c = stats::ChartLines(*s, w);
  // Three lines for each of 4 intervals, so interval 2 starts at index 3 and its guide is at index
  // 5.
  ASSERT_EQ(c.lines.size(), 12u);  // a top, a riser and a guide per interval
  EXPECT_EQ(c.lines[3].x0, 1);
  EXPECT_EQ(c.lines[3].y0, 2 / 6.0L);
  EXPECT_TRUE(c.lines[5].guide);
  EXPECT_EQ(c.lines[5].y0, 1 / 6.0L);  // the lower of the two heights
  EXPECT_EQ(c.mean, s->mean);
  EXPECT_EQ(c.high - c.low, 2 * s->stdDev);

  s->chartType = stats::kChartStepCdf;
  c = stats::ChartLines(*s, w);
  ASSERT_EQ(c.lines.size(), 14u);
  EXPECT_EQ(c.lines.front().x0, -2);  // from the window's left edge
  EXPECT_EQ(c.lines.back().x1, 6);    // to its right edge at height 1
  EXPECT_EQ(c.lines.back().y0, 1);
  s->chartType = stats::kChartContinuousCdf;
  EXPECT_EQ(stats::ChartLines(*s, w).lines.size(), 10u);
  s->chartType = stats::kChartPolygon;
  c = stats::ChartLines(*s, w);
  ASSERT_EQ(c.lines.size(), 8u);  // 5 runs: 4 segments, each with a guide
  // The first segment ends at the second distinct value, 1, which occurs twice among six.
  EXPECT_EQ(c.lines[0].y1, 2 / 6.0L);
  EXPECT_EQ(c.lines[0].x1, 1);
}

TEST_F(Sample, TheFrequencyTableListsBoundariesAndCounts) {
  const auto s = Make({0, 1, 1, 2, 3, 4}, 4);
  const std::vector<std::string> lines = stats::FrequencyTableLines(*s);
  // Five boundaries alternate with four interval lines. The last column is a running total: 1,
  // then 1 + 2 = 3.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "0                         ");
  EXPECT_EQ(lines[1], "              1    1      ");
  EXPECT_EQ(lines[3], "              2    3      ");
  EXPECT_EQ(lines[8], "4                         ");
}

TEST_F(Sample, DestroyingDeletesOnlyItsOwnScratchFile) {
  auto s = std::make_unique<SampleObject>(5);
  const std::string name = s->tempFileName;
  EXPECT_TRUE(stats::ScratchNameHeld(name));
  s.reset();  // never written: no error
  EXPECT_FALSE(stats::ScratchNameHeld(name));

  auto a = std::make_unique<SampleObject>(5);
  auto b = std::make_unique<SampleObject>(5);  // within the same hundredth, most likely
  EXPECT_NE(a->tempFileName, b->tempFileName);
  std::ofstream(b->tempFileName) << "1 2 3 4 5";
  a.reset();
  // The file belongs to b, so destroying a must leave it alone.
  EXPECT_TRUE(std::filesystem::exists(b->tempFileName));
  b.reset();
}

TEST_F(Sample, ScratchNamesStepPastHeldAndExistingNames) {
  // The time's parts are joined without leading zeros, which is why different times can give the
  // same name.
  EXPECT_EQ(stats::ScratchFileName({9, 5, 3, 7}, ".STA"), "9537.STA");
  const std::string first = stats::NewScratchName(".STA", {1, 23, 45, 6});
  EXPECT_EQ(std::filesystem::path(first).filename(), "123456.STA");
  // 12:34:5.6 gives the same digits: one hundredth later is free.
  const std::string second = stats::NewScratchName(".STA", {12, 34, 5, 6});
  EXPECT_EQ(std::filesystem::path(second).filename(), "123457.STA");
  // A learner's file of that name is passed over too.
  const std::string learner = platform::FullPath("1235999.APR");
  std::ofstream(learner) << "x";
  // 12:35:9.99 gives the name already on disk; the next hundredth carries into the seconds, and
  // 12:35:10.0 gives 1235100.
  EXPECT_EQ(std::filesystem::path(stats::NewScratchName(".APR", {12, 35, 9, 99})).filename(),
            "1235100.APR");
  std::filesystem::remove(learner);
  stats::ReleaseScratchName(first);
  // Once released, and with no file of that name on disk, the name can be handed out again.
  EXPECT_EQ(stats::NewScratchName(".STA", {1, 23, 45, 6}), first);

  // The last hundredth of the day wraps round to midnight, with all four parts zero.
  const platform::TimeOfDay t = stats::NextHundredth({23, 59, 59, 99});
  EXPECT_EQ(t.hour + t.minute + t.second + t.hundredths, 0);
  stats::InitScratchNames();
}

}  // namespace

namespace {

// A sample read back from its record takes back its scratch name while
// nobody took it since (and gives the fresh one back); the record is then
// the one it was, byte for byte.
TEST_F(Sample, ASampleReadBackTakesBackItsFreeScratchName) {
  std::vector<uint8_t> bytes;
  std::string name;
  {
    const auto s = Make({1, 2, 2, 3, 4, 4, 4, 5, 6, 7}, 4);
    name = s->ScratchName();
    std::ofstream(name) << "1 2 2 3";
    bytes = Saved(*s);
  }
  EXPECT_FALSE(std::filesystem::exists(name));
  // Read back within the hundredth the sample was made in, the fresh name
  // could be the old one: held meanwhile, it cannot.
  ASSERT_TRUE(stats::HoldScratchName(name));
  formula::RecordReader in(bytes);
  auto back = objects::LoadKind(objects::kKindSample, in);
  stats::ReleaseScratchName(name);
  ASSERT_TRUE(back);
  const std::string fresh = back->ScratchName();
  EXPECT_NE(fresh, name);
  EXPECT_TRUE(back->TakeScratchName(name));
  EXPECT_EQ(back->ScratchName(), name);
  EXPECT_FALSE(stats::ScratchNameHeld(fresh));
  EXPECT_EQ(Saved(*back), bytes);
  formula::RecordReader again(bytes);
  auto second = objects::LoadKind(objects::kKindSample, again);
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->TakeScratchName(name)) << "held by the first";
  EXPECT_NE(second->ScratchName(), name);
}

}  // namespace
