// Long computations through the real program: a walk that would take hours
// is cut short after its budget, stays drawn and says so under the menus'
// hint; a long scan shows its progress in the hint panel while it runs and
// leaves the panel as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "pointing_util.h"
#include "ui/messages.h"
#include "ui/progress.h"

namespace {

using M = ui::MsgId;

class LongComputation : public e2e::Pointing {
 protected:
  // The lines of a catalogue text, in UTF-8.
  static std::vector<std::string> Lines(std::string_view utf8) {
    std::vector<std::string> lines(1);
    for (char c : utf8) {
      if (c == '\r')
        lines.emplace_back();
      else
        lines.back() += c;
    }
    return lines;
  }
  // The texts drawn since the mark in the hint panel, row by row.
  std::vector<std::pair<int, std::string>> HintTexts(size_t mark) {
    std::vector<std::pair<int, std::string>> out;
    const ui::Rect area = ui::ComputeLayout(639, 479, e2e::kH).HintArea;
    for (const auto& t : d.TextsSince(mark))
      if (t.x >= area.x1 && t.y >= area.y1) out.emplace_back((t.y - area.y1 - 2) / e2e::kH, t.text);
    return out;
  }
  std::vector<int> HintPanel() {
    const ui::Rect area = ui::ComputeLayout(639, 479, e2e::kH).HintArea;
    std::vector<int> p;
    for (int y = area.y1; y <= area.y2; ++y)
      for (int x = area.x1; x <= area.x2; ++x) p.push_back(d.Pixel(x, y));
    return p;
  }
};

TEST_F(LongComputation, AWalkOfHoursIsCutShortAndSaysSo) {
  // r = 1 over -5..1e8: some 5e9 steps at 100 plot points.
  ASSERT_TRUE(d.Key("Alt-F"));
  ASSERT_TRUE(d.Key("F4"));
  Answer("1");
  Answer("-5");
  Answer("1E+8");
  const size_t mark = d.Mark();
  ASSERT_TRUE(d.Key("F5"));
  ASSERT_TRUE(Slot(1)->Plotted) << "what was walked is the plot";
  EXPECT_GT(CountInGraph(Slot(1)->Color), 500) << "the circle is drawn";

  const auto texts = HintTexts(mark);
  const std::string share = platform::ToUtf8(ui::ProgressText(ui::ProgressUnit::kShare, 0, 1));
  const std::vector<std::string> progress = Lines(share);
  const std::vector<std::string> notice = Lines(ui::MsgUtf8(M::kPlotCutShort));
  const std::vector<std::string> hint = Lines(ui::MsgUtf8(M::kMenuHintBar));
  ASSERT_EQ(notice.size(), 2u);
  // The progress while it walked; then the menus' hint with the notice on
  // the panel's last rows.
  ASSERT_GE(texts.size(), 2 + hint.size() + 2);
  EXPECT_EQ(texts[0], (std::pair<int, std::string>{0, progress[0]}));
  EXPECT_EQ(texts[1], (std::pair<int, std::string>{1, progress[1]}));
  const std::vector<std::pair<int, std::string>> end(texts.end() - 5, texts.end());
  EXPECT_EQ(end, (std::vector<std::pair<int, std::string>>{
                     {0, hint[0]}, {1, hint[1]}, {2, hint[2]}, {7, notice[0]}, {8, notice[1]}}));

  // The next hint goes without it.
  const size_t later = d.Mark();
  ASSERT_TRUE(d.Key("Enter"));
  for (const auto& [row, text] : HintTexts(later)) EXPECT_NE(text, notice[0]);
}

TEST_F(LongComputation, ALongScanShowsItsRowsAndLeavesThePanelAsItWas) {
  NewRelation("16-X*X-Y*Y");
  ASSERT_TRUE(d.Key("F5"));
  const std::vector<int> before = HintPanel();
  const size_t mark = d.Mark();
  Menu(2, 4);  // "С-ма нерав. G(x,y)>=0": some 2000 looks at the keyboard
  const auto texts = HintTexts(mark);
  const std::string rows(ui::MsgUtf8(M::kProgressRows));
  const std::string esc(ui::MsgUtf8(M::kProgressEsc));
  int shown = 0;
  std::string last;
  for (size_t i = 0; i + 1 < texts.size(); ++i) {
    if (texts[i].second.rfind(rows, 0) != 0) continue;
    ++shown;
    EXPECT_EQ(texts[i + 1], (std::pair<int, std::string>{1, esc}));
    EXPECT_NE(texts[i].second, last) << "a row count is drawn once";
    last = texts[i].second;
  }
  EXPECT_GE(shown, 3);
  EXPECT_EQ(texts.back().first, 2) << "the menus' hint came back last";
  EXPECT_TRUE(HintPanel() == before);
}

}  // namespace
