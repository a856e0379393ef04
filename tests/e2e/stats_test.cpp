// Statistical samples through the real program, in the edition of this
// binary: entry in the three forms from the keyboard and from a file, the
// chart types, the frequency table, the characteristics window, Pearson's
// test against a density and against a second sample; and the picture of
// the four charts (a golden PNG per edition; TALX1_UPDATE_GOLDEN=1 rewrites it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../golden_util.h"
#include "driver/driver.h"
#include "e2e_util.h"
#include "formula/format_number.h"
#include "graph_picture.h"
#include "objects/slots.h"
#include "shell/shell_state.h"
#include "stats/sample.h"
#include "ui/messages.h"

namespace {

using M = ui::MsgId;

// Goes into the golden and screenshot names, so that each edition is compared with a picture of
// its own.
const std::string kEdition(ui::Edition());

std::string Utf8(M id) {
  return std::string(ui::MsgUtf8(id));
}
// Uses the program's own number formatter, so an expected text carries the same digits and
// rounding as the drawn one.
std::string Number(long double v) {
  return formula::FormatNumber(v);
}

// Counted from 0 along the menu bar, as Menu() expects; Menu(0, 1) is the second row of the first
// pull-down.
enum { kStatMenu = 5 };
// These follow the order of the items in the statistics pull-down and must change with it.
enum { kRowChartType = 0, kRowFrequencyTable = 1, kRowCharacteristics = 2, kRowPearson = 3 };

// Each test drives the program by keys and then reads the sample objects directly from the slots
// of the same process. A pointer from Sample() therefore shows later changes, but it has to be
// fetched again after the program is restarted.
class Samples : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = e2e::FreshDir("stats");
    // The length is given because the bytes contain zeros, at which a plain string write would
    // stop. The temporary stream closes at the end of the statement, so the file is complete
    // before Start reads it.
    std::ofstream(dir_ + "/TALX1.DSK", std::ios::binary)
        .write("\x00\xff\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12);
    ASSERT_TRUE(d.Start(e2e::Options({"VGA"}, dir_)));  // a desktop: no title screen
  }
  void TearDown() override { d.Stop(); }

  void Menu(int menu, int row) { e2e::ChooseMenu(d, menu, row); }
  // Lines typed into the editor, one after another; F2 saves them.
  void TypeLines(const std::vector<std::string>& lines) {
    // Enter goes only between lines, so no empty line is left after the last one. Text already in
    // the editor stays, which lets a test add a line at the cursor.
    for (size_t i = 0; i < lines.size(); ++i) {
      ASSERT_TRUE(d.Type(lines[i]));
      if (i + 1 < lines.size()) {
        ASSERT_TRUE(d.Key("Enter"));
      }
    }
    ASSERT_TRUE(d.Key("F2"));
  }
  // The interval prompt (empty: the proposed ends) and the number of intervals.
  void Finish(const std::string& a = "", const std::string& b = "", const std::string& k = "") {
    // Each of the three prompts gets its own Enter, even for an empty answer, which accepts what
    // is proposed. Typed text takes the place of the proposal.
    for (const std::string& answer : {a, b, k}) {
      if (!answer.empty()) {
        ASSERT_TRUE(d.Type(answer));
      }
      ASSERT_TRUE(d.Key("Enter"));
    }
  }
  // A new sample typed as variants.
  void NewVariants(const std::vector<std::string>& lines, const std::string& a = "",
                   const std::string& b = "", const std::string& k = "") {
    // Alt-S makes samples the kind of new objects, F4 starts a new one, and Enter takes the first
    // input form, the variants. The kind stays set, so a later F4 alone starts another sample.
    ASSERT_TRUE(d.Key("Alt-S"));
    ASSERT_TRUE(d.Key("F4"));
    ASSERT_TRUE(d.Key("Enter"));
    TypeLines(lines);
    Finish(a, b, k);
  }
  stats::SampleObject* Sample(int n) { return stats::AsSample(objects::SlotObject(n)); }
  // The whole text must be equal, so a label and its value drawn as one text have to be joined
  // before the search.
  static bool Has(const std::vector<platform::DrawnText>& texts, std::string_view utf8) {
    for (const auto& t : texts)
      if (t.text == utf8) return true;
    return false;
  }
  // For editor lines, where whatever is drawn after the expected beginning does not matter. The
  // search is tied to position 0, so a match further along does not count.
  static bool HasPrefix(const std::vector<platform::DrawnText>& texts, std::string_view utf8) {
    for (const auto& t : texts)
      if (t.text.rfind(utf8, 0) == 0) return true;
    return false;
  }
  // Number of open windows, used to check that a dialogue closed everything it opened. The 19 is
  // the length of the searched key, so the number starts right after it; -1 for a missing key
  // cannot be mistaken for "no windows".
  int Depth() {
    const std::string s = d.State();
    const size_t at = s.find("\"windows\":{\"depth\":");
    return at == std::string::npos ? -1 : std::stoi(s.substr(at + 19));
  }
  // Pictures for looking at by eye, taken only when TALX1_SHOTS names a directory; the result does
  // not affect the test.
  void Shot(const std::string& name) {
    if (const char* dir = std::getenv("TALX1_SHOTS"))
      d.Shot(std::string(dir) + "/" + name + ".png");
  }

  std::string dir_;
  driver::Driver d;
};

TEST_F(Samples, VariantsFromTheKeyboardAreGroupedByTheirDistinctValues) {
  size_t mark = d.Mark();
  ASSERT_TRUE(d.Key("Alt-S"));
  ASSERT_TRUE(d.Key("F4"));
  auto texts = d.TextsSince(mark);
  EXPECT_TRUE(Has(texts, Utf8(M::kSampleVariantsKeyboard)));
  EXPECT_TRUE(Has(texts, Utf8(M::kSampleFromFile)));
  ASSERT_TRUE(d.Key("Enter"));
  TypeLines({"1", "2", "2", "3", "3", "3", "4", "2*2+1"});
  mark = d.Mark();
  Finish();
  EXPECT_TRUE(Has(d.TextsSince(mark), Utf8(M::kGroupingTitle)));
  stats::SampleObject* s = Sample(1);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->count, 8);
  EXPECT_EQ(s->values[8], 5);
  EXPECT_EQ(s->intervalCount, 5);  // the distinct values, the default
  EXPECT_EQ(s->DomainMin(), 1);
  EXPECT_EQ(s->DomainMax(), 5);
  EXPECT_TRUE(s->hasData);
  EXPECT_TRUE(s->Marked);
  EXPECT_EQ(std::string(s->inputFileName.View()), s->tempFileName);
  std::ifstream scratch(s->tempFileName);
  std::string first;
  std::getline(scratch, first);
  EXPECT_EQ(first.substr(0, 2), "1 ");

  // "Изменить объект" starts from the current data; Esc changes nothing.
  Menu(0, 1);
  ASSERT_TRUE(d.Key("Enter"));
  mark = d.Mark();
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_EQ(s->count, 8);
  EXPECT_EQ(Depth(), 0);

  // "К-во отр. разб." takes a typed number; Esc gives the proposal, the
  // number of distinct values (as the help topic says).
  Menu(0, 2);
  ASSERT_TRUE(d.Type("3"));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(s->intervalCount, 3);
  EXPECT_EQ(Depth(), 0);
  Menu(0, 2);
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_EQ(s->intervalCount, 5);
  // Esc at the domain after new data keeps the data.
  Menu(0, 1);
  ASSERT_TRUE(d.Key("Enter"));
  for (const char* key : {"Ctrl-PgDn", "End", "Enter"}) ASSERT_TRUE(d.Key(key));
  TypeLines({"9"});
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_EQ(s->count, 9);
  EXPECT_EQ(s->DomainMax(), 9);
  EXPECT_EQ(Depth(), 0);

  // A sample with fewer than five variants is refused: the slot stays empty.
  ASSERT_TRUE(d.Key("F4"));
  ASSERT_TRUE(d.Key("Enter"));
  TypeLines({"1", "2", "3", "4"});
  EXPECT_EQ(objects::SlotObject(2), nullptr);
  EXPECT_EQ(Depth(), 0);
}

TEST_F(Samples, FrequencyAndRelativeFrequencyForms) {
  ASSERT_TRUE(d.Key("Alt-S"));
  ASSERT_TRUE(d.Key("F4"));
  ASSERT_TRUE(d.Key("Down"));
  ASSERT_TRUE(d.Key("Enter"));
  // Frequencies become whole positive counts: 2.6 counts as 3 and -2 as 2, so n = 2 + 3 + 2 = 7.
  // The values are 1, 1, 3, 3, 3, 5, 5, and the fifth is the last 3.
  TypeLines({"1 2", "3 2.6", "5 -2"});
  Finish();
  ASSERT_NE(Sample(1), nullptr);
  EXPECT_EQ(Sample(1)->count, 7);
  EXPECT_EQ(Sample(1)->values[5], 3);

  // Relative frequencies summing to 0.9: refused with the sum, and the editor
  // opens again on the same lines.
  ASSERT_TRUE(d.Key("F4"));
  ASSERT_TRUE(d.Key("Down"));
  ASSERT_TRUE(d.Key("Down"));
  ASSERT_TRUE(d.Key("Enter"));
  TypeLines({"1 0.5", "2 0.4"});
  size_t mark = d.Mark();
  ASSERT_TRUE(d.Key("Enter"));  // n = 50 as proposed
  auto texts = d.TextsSince(mark);
  EXPECT_TRUE(Has(texts, Utf8(M::kSampleBadSum)));
  EXPECT_TRUE(Has(texts, "(=0.9)"));
  mark = d.Mark();
  ASSERT_TRUE(d.Key("Enter"));  // the message box
  EXPECT_TRUE(HasPrefix(d.TextsSince(mark), "2 0.4"));
  // Moves to the end of the last line and opens a new one, so the missing 0.1 is added below the
  // lines kept from before.
  ASSERT_TRUE(d.Key("Ctrl-PgDn"));
  ASSERT_TRUE(d.Key("End"));
  ASSERT_TRUE(d.Key("Enter"));
  TypeLines({"3 0.1"});
  ASSERT_TRUE(d.Type("20"));
  ASSERT_TRUE(d.Key("Enter"));  // n = 20
  Finish();
  stats::SampleObject* s = Sample(2);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->count, 20);
  // With n = 20 the shares 0.5, 0.4 and 0.1 give 10 ones, 8 twos and 2 threes; indices 10 and 11
  // are the border between ones and twos.
  EXPECT_EQ(s->values[10], 1);
  EXPECT_EQ(s->values[11], 2);
  EXPECT_EQ(s->values[20], 3);

  // Editing it again offers count/n pairs that read back to the same sample.
  Menu(0, 1);
  ASSERT_TRUE(d.Key("Down"));
  ASSERT_TRUE(d.Key("Down"));
  mark = d.Mark();
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_TRUE(HasPrefix(d.TextsSince(mark), "1 0.5"));
  ASSERT_TRUE(d.Key("F2"));
  ASSERT_TRUE(d.Key("Enter"));  // n = 20 as proposed
  ASSERT_TRUE(d.Key("Enter"));  // the interval as proposed
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(Sample(2)->count, 20);
  EXPECT_EQ(Depth(), 0);
}

TEST_F(Samples, ASampleFromAFileThroughTheChooser) {
  // Mixes the separators comma, semicolon, blank and line end with a stray word, a quotient and an
  // exponent. The x is passed over and 4/2 counts as 2, which leaves six values: 1, 2, 3, 2, 5, 6.
  std::ofstream(dir_ + "/data.txt") << "1,2;3 x 4/2 5e+0\n6\n";
  ASSERT_TRUE(d.Key("Alt-S"));
  ASSERT_TRUE(d.Key("F4"));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(d.Key("Down"));
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Key("Enter"));  // the entry for a typed name
  ASSERT_TRUE(d.Type("data.txt"));
  size_t mark = d.Mark();
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_TRUE(Has(d.TextsSince(mark), Utf8(M::kSampleVariantsFile)));
  ASSERT_TRUE(d.Key("Enter"));
  Finish("0", "8", "4");
  stats::SampleObject* s = Sample(1);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->count, 6);
  // Unlike typed data, a sample read from a file keeps that file's path as its input name.
  EXPECT_EQ(std::string(s->inputFileName.View()), dir_ + "/data.txt");
  EXPECT_EQ(s->DomainMax(), 8);
  EXPECT_EQ(s->intervalCount, 4);
  EXPECT_EQ(s->cumCounts[1], 1);  // on the grid 0, 2, 4, 6, 8: the 2s count to the right
  EXPECT_EQ(s->cumCounts[2], 4);

  // All values equal: "Недопустимая выборка", and nothing is made.
  std::ofstream(dir_ + "/same.txt") << "4 4 4 4 4 4";
  // Six values are enough for a sample, so the refusal is due to their being equal and not to
  // their number.
  ASSERT_TRUE(d.Key("F4"));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(d.Key("Down"));
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Type("same.txt"));
  ASSERT_TRUE(d.Key("Enter"));
  mark = d.Mark();
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_TRUE(Has(d.TextsSince(mark), Utf8(M::kSampleInvalid)));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(objects::SlotObject(2), nullptr);
  EXPECT_EQ(Depth(), 0);
}

TEST_F(Samples, ChartTypeFrequencyTableAndCharacteristics) {
  NewVariants({"1", "2", "4", "8", "8"}, "0", "8", "4");
  stats::SampleObject* s = Sample(1);
  ASSERT_NE(s, nullptr);
  ASSERT_TRUE(d.Key("F5"));
  EXPECT_TRUE(s->Plotted);

  Menu(kStatMenu, kRowChartType);
  ASSERT_TRUE(d.Key("Down"));
  ASSERT_TRUE(d.Key("Down"));
  ASSERT_TRUE(d.Key("Down"));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(s->chartType, stats::kChartPolygon);
  EXPECT_EQ(s->ExtentMaxY, 2 / 5.0L);
  EXPECT_EQ(Depth(), 0);

  size_t mark = d.Mark();
  Menu(kStatMenu, kRowFrequencyTable);
  auto texts = d.TextsSince(mark);
  EXPECT_TRUE(Has(texts, "0                         "));
  EXPECT_TRUE(Has(texts, "              1    2      "));
  EXPECT_TRUE(Has(texts, "              2    5      "));
  EXPECT_TRUE(Has(texts, "8                         "));
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_EQ(Depth(), 0);

  mark = d.Mark();
  Menu(kStatMenu, kRowCharacteristics);
  texts = d.TextsSince(mark);
  EXPECT_TRUE(Has(texts, Utf8(M::kStatsTitle)));
  EXPECT_TRUE(Has(texts, Utf8(M::kSampleSizeTitle) + "5"));
  EXPECT_TRUE(Has(texts, Utf8(M::kStatsMedian) + "4"));
  EXPECT_TRUE(Has(texts, Utf8(M::kStatsArithmetic) + "4.6"));
  EXPECT_FALSE(HasPrefix(texts, Utf8(M::kSampleLabelDeviation)));  // s is the panel's
  EXPECT_TRUE(Has(texts, Utf8(M::kStatsGeometric) + Number(std::pow(512.0L, 0.2L))));
  EXPECT_TRUE(Has(texts, Utf8(M::kStatsHarmonic) + "2.5"));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(Depth(), 0);
  EXPECT_EQ(s->harmonicMean, 2.5L);
}

TEST_F(Samples, PearsonAgainstADensityAndAgainstASecondSample) {
  NewVariants({"0.5", "1.5", "1.5", "2.5", "2.5", "2.5", "3.5", "3.5"}, "0", "4", "4");
  ASSERT_TRUE(d.Key("Alt-X"));
  ASSERT_TRUE(d.Key("F4"));
  for (const char* answer : {"1/4", "0", "4"}) {
    ASSERT_TRUE(d.Type(answer));
    ASSERT_TRUE(d.Key("Enter"));
  }
  // Counts 1, 2, 3, 2 against 2 each: chi2 = (1 + 0 + 1 + 0) / 2 = 1.
  // A new sample proposes 0.95, whose critical value (0.352 at 3 degrees of
  // freedom) so good a fit still exceeds: refused, as its help topic says.
  size_t mark = d.Mark();
  Menu(kStatMenu, kRowPearson);
  ASSERT_TRUE(d.Key("Enter"));
  auto proposed = d.TextsSince(mark);
  EXPECT_TRUE(Has(proposed, Utf8(M::kPearsonAlpha) + "0.95"));
  EXPECT_TRUE(Has(proposed, Utf8(M::kPearsonCritical) + "0.352"));
  EXPECT_TRUE(Has(proposed, Utf8(M::kPearsonRefuted)));
  ASSERT_TRUE(d.Key("Enter"));
  mark = d.Mark();
  Menu(kStatMenu, kRowPearson);
  EXPECT_TRUE(Has(d.TextsSince(mark), Utf8(M::kAlphaTitle)));
  ASSERT_TRUE(d.Type("0.03"));
  mark = d.Mark();
  ASSERT_TRUE(d.Key("Enter"));
  auto texts = d.TextsSince(mark);
  EXPECT_TRUE(Has(texts, Utf8(M::kPearsonTitle)));
  EXPECT_TRUE(Has(texts, Utf8(M::kPearsonAlpha) + "0.05"));
  EXPECT_TRUE(Has(texts, Utf8(M::kPearsonObserved) + "1"));
  EXPECT_TRUE(Has(texts, Utf8(M::kPearsonCritical) + "7.8"));
  EXPECT_TRUE(Has(texts, Utf8(M::kPearsonConfirmed)));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(Sample(1)->alphaIndex, 3);
  // Esc at the level prompt keeps the stored level.
  Menu(kStatMenu, kRowPearson);
  mark = d.Mark();
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_TRUE(Has(d.TextsSince(mark), Utf8(M::kPearsonAlpha) + "0.05"));
  ASSERT_TRUE(d.Key("Enter"));

  // The function's domain is narrower than the sample's: refused.
  ASSERT_TRUE(d.Key("Alt-F2"));  // unmark the function
  ASSERT_TRUE(d.Key("Alt-X"));
  ASSERT_TRUE(d.Key("F4"));
  for (const char* answer : {"1/3", "1", "4"}) {
    ASSERT_TRUE(d.Type(answer));
    ASSERT_TRUE(d.Key("Enter"));
  }
  mark = d.Mark();
  Menu(kStatMenu, kRowPearson);
  EXPECT_TRUE(Has(d.TextsSince(mark), Utf8(M::kPearsonDomains)));
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Key("Alt-F3"));

  // A second sample as the model: its halves hold 4 and 6 of 10 values.
  NewVariants({"0.2", "0.4", "1.2", "1.4", "2.2", "2.4", "3.2", "3.4", "3.6", "3.8"}, "0", "4",
              "2");
  Menu(kStatMenu, kRowPearson);
  mark = d.Mark();
  ASSERT_TRUE(d.Key("Enter"));
  // Densities 0.2 and 0.3 times this sample's width 1 and its n = 8.
  const long double lo = 1.6L, hi = 2.4L;
  const long double chi2 = (1 - lo) * (1 - lo) / lo + (2 - lo) * (2 - lo) / lo +
                           (3 - hi) * (3 - hi) / hi + (2 - hi) * (2 - hi) / hi;
  texts = d.TextsSince(mark);
  EXPECT_TRUE(Has(texts, Utf8(M::kPearsonObserved) + Number(chi2)));
  Shot("pearson_" + kEdition);
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(Depth(), 0);
}

TEST_F(Samples, ASampleSurvivesTheDesktopWithAFreshScratchName) {
  NewVariants({"1", "2", "2", "3", "7"}, "0", "8", "4");
  Menu(kStatMenu, kRowChartType);
  ASSERT_TRUE(d.Key("Down"));
  ASSERT_TRUE(d.Key("Enter"));
  // Copied before Stop, since the name is needed after the program has ended, to check that the
  // scratch file was removed.
  const std::string old_scratch = Sample(1)->tempFileName;
  ASSERT_TRUE(d.Stop());  // the window closed: the desktop is written
  EXPECT_FALSE(std::filesystem::exists(old_scratch));
  ASSERT_TRUE(d.Start(e2e::Options({"VGA"}, dir_)));
  const stats::SampleObject* s = Sample(1);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->count, 5);
  EXPECT_EQ(s->values[5], 7);
  EXPECT_EQ(s->intervalCount, 4);
  EXPECT_EQ(s->chartType, stats::kChartStepCdf);
  // On the grid 0, 2, 4, 6, 8 the values below 4 are 1, 2, 2 and 3.
  EXPECT_EQ(s->cumCounts[2], 4);
  EXPECT_EQ(s->DomainMax(), 8);
  EXPECT_TRUE(s->hasData);
  EXPECT_FALSE(s->tempFileName.empty());
}

TEST_F(Samples, TheFourChartsGolden) {
  const std::vector<std::string> data = {"1", "2", "2", "3", "3", "3", "4", "4", "5", "6"};
  for (int type = 0; type < 4; ++type) {
    NewVariants(data, "0", "7", "7");
    if (type > 0) {
      Menu(kStatMenu, kRowChartType);
      for (int j = 0; j < type; ++j) ASSERT_TRUE(d.Key("Down"));
      ASSERT_TRUE(d.Key("Enter"));
    }
    ASSERT_EQ(Sample(type + 1)->chartType, type);
  }
  ASSERT_TRUE(d.Key("F5"));
  Shot("charts_" + kEdition);
  EXPECT_TRUE(golden::MatchesGolden("charts_" + kEdition));
  e2e::ExpectGraphPictureMatches(d, dir_, "charts");
}

}  // namespace
