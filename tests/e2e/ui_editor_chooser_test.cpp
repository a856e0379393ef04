// The text editor and the file chooser in the four display modes of this
// edition, through keyboard and mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "../ui/files_fixture.h"
#include "ui/file_chooser.h"
#include "ui/framed_window.h"
#include "ui/look.h"
#include "ui/text_editor.h"

namespace {

// Drives the editor and the chooser as a user would: a test starts a body in the program, which
// stays open waiting for input, then sends keys and clicks and reads back the drawn texts, the
// result variables and the saved file. Mode supplies the driver and mode numbers with which the
// parameterised fixture starts the program. Bodies write their results into the test's locals by
// reference, so these must outlive the run. A mark taken before an action limits the texts
// examined to those drawn after it.
struct Mode {
  const char* name;
  int16_t driver, mode;
};

class EditorAndChooser : public uitest::InFreshDir, public ::testing::WithParamInterface<Mode> {
 protected:
  bool RunInMode(std::function<void()> body) {
    return Run(std::move(body), GetParam().driver, GetParam().mode);
  }
  // The result points into the given vector, so keep that vector alive while using it; with a
  // temporary, only compare the result with nullptr in the same expression.
  const platform::DrawnText* Find(const std::vector<platform::DrawnText>& texts,
                                  const std::string& text) {
    for (const auto& t : texts)
      if (t.text == text) return &t;
    return nullptr;
  }
};

TEST_P(EditorAndChooser, TheEditorShowsNineRowsAndSavesByItsButton) {
  ui::LineList lines;
  for (int i = 1; i <= 10; ++i) lines.push_back("line " + std::to_string(i));
  bool saved = false;
  // Filled inside the body, because both values depend on the display mode that the run sets.
  int h = 0, max_y = 0;
  const size_t mark = d.Mark();
  ASSERT_TRUE(RunInMode([&] {
    h = ui::CellHeight();
    max_y = platform::GetMaxY();
    ui::EditAndSave(saved, dir_ + "/out.txt", lines);
  }));
  const auto texts = d.TextsSince(mark);
  if (const char* dir = std::getenv("TALX1_SHOTS"))
    d.Shot(std::string(dir) + "/editor_" + GetParam().name + ".png");
  // The first term wins once h exceeds 12: h = 14 gives max(280, 276) = 280, while h = 8 would
  // give max(160, 168) = 168.
  const int bottom = std::max(20 * h, 18 * h + 24);  // the window's last inside line
  const platform::DrawnText* ninth = Find(texts, ui::PadLine("line 9"));
  ASSERT_NE(ninth, nullptr);
  EXPECT_LT(ninth->y + 7, bottom - 2);  // the last row is whole, above the indicators
  EXPECT_EQ(Find(texts, ui::PadLine("line 10")), nullptr);
  EXPECT_NE(Find(texts, uitest::Utf8(ui::MsgId::kEditorTitle)), nullptr);
  EXPECT_LE(bottom + 7, max_y);
  ASSERT_TRUE(d.Key("Ctrl-PgDn"));
  ASSERT_TRUE(d.Type("0"));
  ASSERT_TRUE(d.Click(330, bottom + 2));  // "Зап."
  ASSERT_TRUE(d.Finished());
  EXPECT_TRUE(saved);
  // A saved line takes 28 bytes, 26 of padded text plus CR and LF, so the tenth starts at 28 * 9 =
  // 252.
  EXPECT_EQ(Get("out.txt").substr(28 * 9, 10), "0line 10  ");
}

TEST_P(EditorAndChooser, TheChooserPagesAndChoosesByMouse) {
  for (int i = 0; i < 44; ++i) Put("f" + std::to_string(100 + i) + ".txt");
  std::string name = "unset";
  // Kept from the first run to aim the clicks, and reused in the second, which has the same mode.
  ui::FramedWindow frame;
  int h = 0;
  ASSERT_TRUE(RunInMode([&] {
    frame = ui::FramedWindowPlace();
    h = ui::CellHeight();
    ui::ChooseFile(name, ui::Msg(ui::MsgId::kChooserNameEntry));
  }));
  auto centre = [](const ui::Rect& r, int& x, int& y) {
    x = (r.x1 + r.x2) / 2;
    y = (r.y1 + r.y2) / 2;
  };
  int x = 0, y = 0;
  if (const char* dir = std::getenv("TALX1_SHOTS"))
    d.Shot(std::string(dir) + "/chooser_" + GetParam().name + ".png");
  EXPECT_LE(frame.window.y2 + 7, platform::GetMaxY());
  size_t mark = d.Mark();
  centre(frame.next_button, x, y);
  ASSERT_TRUE(d.Click(x, y));
  EXPECT_NE(Find(d.TextsSince(mark), "f143.txt"), nullptr);
  mark = d.Mark();
  centre(frame.previous_button, x, y);
  ASSERT_TRUE(d.Click(x, y));
  EXPECT_NE(Find(d.TextsSince(mark), "f100.txt"), nullptr);
  // The list cell of the second column, second row: f102.txt.
  ASSERT_TRUE(d.Click(frame.inside.x1 + 12 + 104 + 50, frame.inside.y1 + h + h + h / 2));
  ASSERT_TRUE(d.Finished());
  EXPECT_EQ(name, dir_ + "/f102.txt");
  d.Stop();

  // The name still holds the path chosen before, so the empty string at the end shows that closing
  // clears it.
  ASSERT_TRUE(RunInMode([&] { ui::ChooseFile(name, ui::Msg(ui::MsgId::kChooserNameEntry)); }));
  centre(frame.close_button, x, y);
  ASSERT_TRUE(d.Click(x, y));
  ASSERT_TRUE(d.Finished());
  EXPECT_EQ(name, "");
}

// Without a mode parameter, this runs once, with the default driver and mode of Run.
class FullEditor : public uitest::InFreshDir {};

// Values typed on past the 1000th line: the Enter that would make the
// 1001st is refused with a line in the hint panel, the rest of the burst
// goes nowhere, and no line that was there changes.
TEST_F(FullEditor, TypingStopsAtTheThousandthLine) {
  ui::LineList lines;
  for (int i = 0; i < 995; ++i) lines.push_back(std::to_string(i % 50));
  bool saved = false;
  ASSERT_TRUE(Run([&] { ui::EditAndSave(saved, dir_ + "/out.txt", lines); }));
  ASSERT_TRUE(d.Key("Ctrl-PgDn"));
  ASSERT_TRUE(d.Key("End"));
  const size_t mark = d.Mark();
  ASSERT_TRUE(d.TypeBurst("\r10\r11\r12\r13\r14\r15\r16\r17"));
  if (const char* dir = std::getenv("TALX1_SHOTS"))
    d.Shot(std::string(dir) + "/editor_full_" + std::string(ui::Edition()) + ".png");
  const auto texts = d.TextsSince(mark);
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const platform::DrawnText& t) {
    return t.text == uitest::Utf8(ui::MsgId::kEditorFull);
  }));
  ASSERT_TRUE(d.Type("9"));  // typed after the burst: at the cursor, the end of "14"
  ASSERT_TRUE(d.Key("F2"));
  ASSERT_TRUE(d.Finished());
  ASSERT_TRUE(saved);
  const std::string text = Get("out.txt");
  // Must stop the test on a mismatch, since substr throws when it starts past the end of a shorter
  // file.
  ASSERT_EQ(text.size(), 1000u * 28);
  for (int i = 0; i < 995; ++i)
    EXPECT_EQ(text.substr(28u * i, 28), ui::PadLine(std::to_string(i % 50)) + "\r\n") << i;
  for (int i = 995; i < 999; ++i)
    EXPECT_EQ(text.substr(28u * i, 28), ui::PadLine(std::to_string(i - 985)) + "\r\n") << i;
  EXPECT_EQ(text.substr(28u * 999, 28), ui::PadLine("149") + "\r\n");
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Modes, EditorAndChooser,
                         ::testing::Values(Mode{"CGA", platform::kDriverCGA, 4},
                                           Mode{"EGA", platform::kDriverEGA, 1},
                                           Mode{"VGA", platform::kDriverVGA, 2},
                                           Mode{"HERC", platform::kDriverHerc, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
