// The progress of a long computation in the hint panel, against a backend
// whose clock the test sets, and the notice that stays under the next hint.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/codepage.h"
#include "ui/progress.h"
#include "ui/screen_layout.h"
#include "ui_fixture.h"

namespace {

// Time stands still unless a test adds to now. Pump and Delay do nothing, so waiting or drawing
// cannot shift the moments the tests measure.
struct ClockBackend final : platform::Backend {
  bool Open() override { return true; }
  void Close() override {}
  void Pump(bool) override {}
  void Delay(int) override {}
  uint32_t TicksMs() override { return now; }
  uint32_t now = 5000;
};

// Copies the whole frame buffer, one byte per pixel, so a later drawing cannot change the saved
// picture.
std::vector<uint8_t> Screen() {
  const uint8_t* fb = platform::FrameBuffer();
  return {fb, fb + platform::ScreenWidth() * platform::ScreenHeight()};
}

// The texts drawn since the mark, in UTF-8, with their rows in the hint panel.
std::vector<std::pair<int, std::string>> HintTexts(size_t mark) {
  std::vector<std::pair<int, std::string>> out;
  const int top = ui::Layout().HintArea.y1;
  // The first row starts two pixels below the panel's top edge. With cells 14 high, a text 100
  // pixels below the edge is in row (100 - 2) / 14 = 7.
  for (const platform::DrawnText& t : platform::TranscriptSince(mark))
    out.emplace_back((t.y - top - 2) / ui::CellHeight(), platform::ToUtf8(t.text));
  return out;
}

class Progress : public ::testing::Test {
 protected:
  // The clock goes in before the screen starts and comes out after the graphics close. It is a
  // member of the fixture, so the pointer must be cleared before the fixture is destroyed.
  void SetUp() override {
    platform::SetBackend(&clock);
    uitest::StartScreen();
  }
  void TearDown() override {
    platform::CloseGraph();
    platform::SetBackend(nullptr);
  }
  ClockBackend clock;
};

TEST_F(Progress, TheTextsOfTheThreeUnits) {
  struct Case {
    ui::ProgressUnit unit;
    double done, total;
    const char* want;
  };
  // A share is cut down to a whole percent, not rounded: 37.9 of 100 gives 37. Zero totals and NaN
  // give 0, while rows and passes print both counts.
  const Case cases[] = {
      {ui::ProgressUnit::kShare, 37.9, 100, "Выполнено: 37 %"},
      {ui::ProgressUnit::kShare, 3, 1e9, "Выполнено: 0 %"},
      {ui::ProgressUnit::kShare, 2, 1, "Выполнено: 100 %"},  // never beyond the whole
      {ui::ProgressUnit::kShare, 1, 0, "Выполнено: 0 %"},    // an empty interval
      {ui::ProgressUnit::kShare, NAN, 1, "Выполнено: 0 %"},
      {ui::ProgressUnit::kRows, 120, 390, "Строк: 120 из 390"},
      {ui::ProgressUnit::kPasses, 3, 5, "Проходов: 3 из 5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::ToUtf8(ui::ProgressText(c.unit, c.done, c.total)),
              std::string(c.want) + "\rEsc - прервать")
        << c.want;
}

TEST_F(Progress, ShowsAfterHalfASecondAtMostEveryTenthAndLeavesThePanelAsItWas) {
  // Drawn before the snapshot and the mark, so the hint's own lines are not in the transcript
  // checked below.
  ui::ShowHint(ui::Msg(ui::MsgId::kMenuHintBar));
  const std::vector<uint8_t> before = Screen();
  const platform::ViewPort viewport = platform::GetViewPort();
  const size_t mark = platform::TranscriptMark();
  {
    // The delay counts from this construction. The inner block ends the object's life before the
    // final screen comparison.
    ui::ProgressHint progress(ui::ProgressUnit::kRows);
    clock.now += ui::kProgressDelayMs - 1;
    progress.Report(10, 100);
    EXPECT_FALSE(progress.Shown());
    EXPECT_TRUE(Screen() == before) << "nothing before half a second";
    clock.now += 1;
    progress.Report(20, 100);
    EXPECT_TRUE(progress.Shown());
    clock.now += ui::kProgressIntervalMs - 1;
    progress.Report(30, 100);  // too soon
    clock.now += 1;
    progress.Report(40, 100);
    // Enough time has passed, but the text would be the same, so 40 appears only once in the
    // expected list.
    clock.now += 5 * ui::kProgressIntervalMs;
    progress.Report(40, 100);  // nothing new to show
    EXPECT_EQ(platform::GetViewPort().left, viewport.left) << "the drawing state is kept";
  }
  using Row = std::pair<int, std::string>;
  // Reports 10 and 30 came one millisecond early and left no text. Putting the hint back adds no
  // entry either.
  const std::vector<Row> want = {{0, "Строк: 20 из 100"},
                                 {1, "Esc - прервать"},
                                 {0, "Строк: 40 из 100"},
                                 {1, "Esc - прервать"}};
  EXPECT_EQ(HintTexts(mark), want);
  EXPECT_TRUE(Screen() == before) << "the hint is back once the computation ends";
}

TEST_F(Progress, ANoticeStaysUnderTheNextHintOnly) {
  ui::ShowHint("a\rb\rc");
  size_t mark = platform::TranscriptMark();
  ui::PostHintNotice("n1\rn2");
  using Row = std::pair<int, std::string>;
  EXPECT_EQ(HintTexts(mark), (std::vector<Row>{{7, "n1"}, {8, "n2"}})) << "at once";
  mark = platform::TranscriptMark();
  ui::ShowHint("x\ry");
  EXPECT_EQ(HintTexts(mark), (std::vector<Row>{{0, "x"}, {1, "y"}, {7, "n1"}, {8, "n2"}}));
  mark = platform::TranscriptMark();
  ui::ShowHint("z");
  EXPECT_EQ(HintTexts(mark), (std::vector<Row>{{0, "z"}}));

  // A hint that needs the last rows wins: the notice is dropped.
  ui::PostHintNotice("n1\rn2");
  // Taken after the notice, which is drawn at once and would otherwise be counted.
  mark = platform::TranscriptMark();
  // Eight lines fill rows 0 to 7, and row 7 is where the notice begins.
  ui::ShowHint("1\r2\r3\r4\r5\r6\r7\r8");
  ui::ShowHint("z");
  const std::vector<Row> texts = HintTexts(mark);
  // Eight lines and the "z" make nine, which leaves no place for "n2" either.
  ASSERT_EQ(texts.size(), 9u);
  EXPECT_EQ(texts.back(), (Row{0, "z"}));
  for (const Row& r : texts) EXPECT_NE(r.second, "n1");
}

}  // namespace
