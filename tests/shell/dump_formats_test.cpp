// The Print-Screen byte stream, the title picture's PCX reader and the help
// file's reader, on small fixtures.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "shell/pcx.h"
#include "shell/print_screen.h"
#include "ui/help_context.h"
#include "ui/help_file.h"
#include "ui/input.h"
#include "ui/messages.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(PrintScreen, StreamFramesBandsAndPassesForEveryScreenSize) {
  const struct {
    int width, max_y, bands;
    uint8_t lo, hi;
  } cases[] = {{640, 479, 54, 0x80, 0x02},
               {640, 349, 39, 0x80, 0x02},
               {720, 347, 39, 0xD0, 0x02},
               {640, 199, 23, 0x80, 0x02}};
  for (const auto& c : cases) {
    const Bytes b = shell::PrintScreenBytes(c.width, c.max_y, 7, [](int, int) { return 7; });
    // Per band: 3 + 3 passes of (4 + width) + 2 + 2 + 5 bytes; 9 in front, 6 at the end.
    EXPECT_EQ(b.size(), 9u + static_cast<size_t>(c.bands) * (3 + 3 * (4 + c.width) + 9) + 6)
        << c.width << "x" << c.max_y;
    const Bytes head(b.begin(), b.begin() + 16);
    EXPECT_EQ(head, (Bytes{0x1B, 0x40, 0x1B, 0x50, 0x1B, 0x33, 0x02, 0x0D, 0x0A, 0x1B, 0x33, 0x02,
                           0x1B, 0x4C, c.lo, c.hi}));
    EXPECT_EQ(Bytes(b.end() - 6, b.end()), (Bytes{0x0D, 0x0A, 0x1B, 0x40, 0x0D, 0x0A}));
    EXPECT_EQ(Bytes(b.end() - 11, b.end() - 6), (Bytes{0x1B, 0x33, 0x0C, 0x0D, 0x0A}));
  }
}

TEST(PrintScreen, InkRuleAndPinsOfAPass) {
  for (int v = 0; v < 16; ++v) {
    const bool ink = v == 0 || (v >= 8 && v <= 14) || v == 4 || v == 5;
    EXPECT_EQ(shell::PrintsAsInk(v, 1), ink) << v;
    EXPECT_EQ(shell::PrintsAsInk(v, 0), ink || v == 2) << v;
  }
  // One column, ten rows: rows 0..8 in colour 4 (ink on every pass) give A8h in
  // each pass; colour 2 prints only on rows t, t + 3, t + 6 (pass 0); the rows
  // below a screen of 10 rows count as background (15: blank).
  auto column = [](int colour) {
    return shell::PrintScreenBytes(1, 9, 15, [colour](int, int) { return colour; });
  };
  const Bytes red = column(4), green = column(2);
  // The first pass's byte follows 9 + 3 + 4 bytes; the next ones 2 + 4 further.
  EXPECT_EQ(red[16], 0xA8);
  EXPECT_EQ(red[16 + 7], 0xA8);
  EXPECT_EQ(green[16], 0xA8);
  EXPECT_EQ(green[16 + 7], 0x00);
  // Second band: only row 9 is on the screen (pass 0, k = 0).
  const size_t band2 = 9 + (3 + 3 * 5 + 9) + 3 + 4;
  EXPECT_EQ(red[band2], 0x80);
  EXPECT_EQ(red[band2 + 7], 0x00);
}

// Every press gets names of its own: the counter after the time steps past
// a name whose printer file or picture exists.
TEST(PrintScreen, NamesCountThePressesOfOneSecond) {
  std::tm t{};
  t.tm_year = 2024 - 1900, t.tm_mon = 0, t.tm_mday = 2, t.tm_hour = 3, t.tm_min = 4, t.tm_sec = 5;
  std::set<std::string> taken;
  auto free_name = [&] {
    return shell::FreePrintScreenBaseName(t, [&](const std::string& n) { return taken.count(n); });
  };
  EXPECT_EQ(free_name(), "TALX1-20240102-030405-1");
  taken.insert("TALX1-20240102-030405-1.png");  // a printed press leaves only its picture
  EXPECT_EQ(free_name(), "TALX1-20240102-030405-2");
  taken.insert("TALX1-20240102-030405-2.prn");  // ... a press whose picture failed, its stream
  EXPECT_EQ(free_name(), "TALX1-20240102-030405-3");
  taken.insert("TALX1-20240102-030405-3.svg");  // ... or only the graph window's picture
  EXPECT_EQ(free_name(), "TALX1-20240102-030405-4");
  t.tm_sec = 6;  // the next second counts from 1 again
  EXPECT_EQ(free_name(), "TALX1-20240102-030406-1");
}

// The window title names where the stream went and the pictures.
TEST(PrintScreen, TitleNamesTheStreamAndThePictures) {
  using M = ui::MsgId;
  auto msg = [](M id) { return std::string(ui::MsgUtf8(id)); };
  const struct {
    shell::PrintScreenResult r;
    std::string title;
  } cases[] = {
      {{true, "", "/d/T-1.png", ""},
       msg(M::kPrintSentToPrinter) + msg(M::kPrintPictureSaved) + "/d/T-1.png"},
      {{false, "/d/T-1.prn", "/d/T-1.png", ""},  // beside the stream's file: its bare name
       msg(M::kPrintWrittenToFile) + "/d/T-1.prn" + msg(M::kPrintPictureSaved) + "T-1.png"},
      {{false, "/d/T-1.prn", "", ""},
       msg(M::kPrintWrittenToFile) + "/d/T-1.prn" + msg(M::kPrintPictureNotSaved)},
      {{false, "", "/d/T-1.png", ""},
       msg(M::kPrintFailed) + msg(M::kPrintPictureSaved) + "/d/T-1.png"},
      {{false, "", "", ""}, msg(M::kPrintFailed) + msg(M::kPrintPictureNotSaved)},
      // The graph window's picture by its bare name beside the screen's.
      {{false, "/d/T-1.prn", "/d/T-1.png", "/d/T-1.svg"},
       msg(M::kPrintWrittenToFile) + "/d/T-1.prn" + msg(M::kPrintPictureSaved) +
           "T-1.png, T-1.svg"},
      {{true, "", "/d/T-1.png", "/d/T-1.svg"},
       msg(M::kPrintSentToPrinter) + msg(M::kPrintPictureSaved) + "/d/T-1.png, T-1.svg"},
      {{true, "", "", "/d/T-1.svg"},
       msg(M::kPrintSentToPrinter) + msg(M::kPrintPictureSaved) + "/d/T-1.svg"},
      {{false, "/d/T-1.prn", "", "/d/T-1.svg"},
       msg(M::kPrintWrittenToFile) + "/d/T-1.prn" + msg(M::kPrintPictureSaved) + "T-1.svg"},
  };
  for (const auto& c : cases) EXPECT_EQ(shell::PrintScreenTitle(c.r), c.title);
}

Bytes Picture(int w, int h) {
  Bytes p(static_cast<size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      p[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>((x + 3 * y) % 16);
  return p;
}

TEST(Pcx, RoundTripClipsToItsWindowAndStopsAtTheEndOfTheData) {
  const int w = 40, h = 6;
  const Bytes pixels = Picture(w, h);
  const Bytes file = shell::EncodePcx(w, h, pixels);
  Bytes got(static_cast<size_t>(w * h), 99);
  ASSERT_TRUE(shell::DecodePcx(file, w, h, [&](int x, int y, int c) {
    got[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(c);
  }));
  EXPECT_EQ(got, pixels);

  int widest = -1, lowest = -1, count = 0;
  shell::DecodePcx(file, 17, 4, [&](int x, int y, int) {
    widest = std::max(widest, x), lowest = std::max(lowest, y), ++count;
  });
  EXPECT_EQ(widest, 16);
  EXPECT_EQ(lowest, 3);
  EXPECT_EQ(count, 17 * 4);

  // A header that claims 1000 lines over the data of 6: the six are drawn, no more.
  Bytes lying = file;
  lying[10] = 0xE7, lying[11] = 0x03;
  lowest = -1;
  EXPECT_TRUE(
      shell::DecodePcx(lying, 320, 132, [&](int, int y, int) { lowest = std::max(lowest, y); }));
  EXPECT_EQ(lowest, h - 1);
  // Cut inside the header, or not 4 planes of at most 2 bits: refused.
  EXPECT_FALSE(
      shell::DecodePcx(Bytes(file.begin(), file.begin() + 100), 320, 132, [](int, int, int) {}));
  Bytes planes8 = file;
  planes8[65] = 1, planes8[3] = 8;  // 256 colours
  EXPECT_FALSE(shell::DecodePcx(planes8, 320, 132, [](int, int, int) {}));
}

TEST(HelpFile, ReaderClampsStoredCountsAndLengths) {
  std::vector<ui::HelpTopicSource> topics(12);
  for (size_t k = 0; k < topics.size(); ++k) {
    topics[k].title = "T" + std::to_string(k + 1);
    for (size_t i = 0; i <= k; ++i) topics[k].lines.push_back(std::string(i + 1, 'a'));
  }
  Bytes file = ui::BuildHelpFile(topics);
  ASSERT_EQ(file[1196], 12);
  ui::HelpIndex index;
  ASSERT_TRUE(ui::ReadHelpIndex(file, index));
  EXPECT_EQ(index.topics[3].title, "T3");
  EXPECT_EQ(index.topics[3].first_record, ui::kHelpFirstLineRecord + 3);
  std::vector<std::string> lines;
  ASSERT_TRUE(ui::ReadHelpTopic(file, index, 12, lines));
  EXPECT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[11], std::string(12, 'a'));

  // Damage: a title length of 200, a line length of 99, a count of 500.
  file[0] = 200;
  file[static_cast<size_t>(index.topics[2].first_record) * 43] = 99;
  file[22] = 0xF4, file[23] = 0x01;
  ASSERT_TRUE(ui::ReadHelpIndex(file, index));
  EXPECT_EQ(index.topics[1].title.size(), 21u);
  EXPECT_EQ(index.topics[1].line_count, 80);
  ASSERT_TRUE(ui::ReadHelpTopic(file, index, 2, lines));
  EXPECT_EQ(lines[0].size(), 42u);
  // Topic 12's records end the file: one line more would lie past its end.
  index.topics[12].line_count = 13;
  EXPECT_FALSE(ui::ReadHelpTopic(file, index, 12, lines));
  EXPECT_FALSE(ui::ReadHelpTopic(file, index, 0, lines));
  EXPECT_FALSE(ui::ReadHelpTopic(file, index, 47, lines));
  EXPECT_FALSE(ui::ReadHelpIndex(Bytes(1196), index));
}

TEST(HelpFile, PagesAndContentsRows) {
  const int pages[][2] = {{0, 1}, {10, 1}, {11, 2}, {23, 3}, {80, 8}};
  for (const auto& p : pages) EXPECT_EQ(ui::HelpPageCount(p[0]), p[1]) << p[0];
  const int rows[][3] = {{12, 12, 4}, {44, 44, 15}, {45, 45, 15}, {46, 45, 15}, {255, 45, 15}};
  for (const auto& r : rows) {
    EXPECT_EQ(ui::HelpContentsTitles(r[0]), r[1]) << r[0];
    EXPECT_EQ(ui::HelpContentsRows(r[0]), r[2]) << r[0];
  }
}

// The help files the build made: 46 topics, and every help context of the
// program (and every pull-down item) leads to a topic that reads.
TEST(HelpFile, EveryContextOfBothEditionsOpensATopic) {
  for (const char* name : {"Talx1rus.Hlp", "Talx1.Hlp"}) {
    std::ifstream in(std::string(TALX1_BINARY_DIR) + "/data/" + name, std::ios::binary);
    const Bytes file{std::istreambuf_iterator<char>(in), {}};
    ui::HelpIndex index;
    ASSERT_TRUE(ui::ReadHelpIndex(file, index)) << name;
    ASSERT_EQ(index.count, 46) << name;
    const int counts[7] = {9, 4, 10, 8, 4, 4, 3};
    std::vector<int> topics;
    for (int context = 1; context <= ui::kHelpCircle; ++context)
      if (context != ui::kHelpPullDown && context != ui::kHelpMenuItem)
        topics.push_back(ui::HelpTopicOf(context, 0, 0, counts, 46));
    for (int context = ui::kHelpMethodPasses; context <= ui::kHelpMethodFit; ++context) {
      topics.push_back(ui::HelpTopicOf(context, 0, 0, counts, 46));
      EXPECT_NE(topics.back(), 0) << "the method window of context " << context;
    }
    for (int menu = 1; menu <= 7; ++menu)
      for (int row = 0; row < counts[menu - 1]; ++row)
        topics.push_back(ui::HelpTopicOf(ui::kHelpPullDown, row, menu, counts, 46));
    for (int t : topics) {
      if (t == 0) continue;  // a context with no topic (5)
      std::vector<std::string> lines;
      EXPECT_TRUE(t >= 1 && t <= 46) << name << " " << t;
      EXPECT_TRUE(ui::ReadHelpTopic(file, index, t, lines)) << name << " " << t;
      EXPECT_FALSE(lines.empty()) << name << " " << t;
      EXPECT_FALSE(index.topics[static_cast<size_t>(t)].title.empty());
    }
    EXPECT_EQ(topics.back(), 42);
  }
}

}  // namespace
