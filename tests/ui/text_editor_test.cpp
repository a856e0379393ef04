// The text editor in its window, driven through the headless driver: keys
// and clicks, saving, the write errors and the caller's input settings.
#include <string>
#include <vector>

#include "files_fixture.h"
#include "ui/input.h"
#include "ui/text_editor.h"

namespace {

using uitest::Drawn;
using uitest::Step;
using uitest::Utf8;

constexpr int kH = 14;
// Screen point inside editor cell (column, row) on the VGA screen, and the
// "Зап." button.
std::string CellClick(int column, int row) {
  // The grid starts at x 180 and y 10 * 14 + 13 = 153, and the + 4 and + 7 aim at the middle of
  // the 8 by 14 cell: cell (5, 1) gives "click:224,174".
  return "click:" + std::to_string(180 + 8 * column + 4) + "," +
         std::to_string(10 * kH + 13 + kH * row + 7);
}
const char* const kSaveClick = "click:330,282";

std::string Line(const std::string& text) {
  // A saved line is padded with blanks to 26 columns and ends in CR LF, so Line("") is 26 blanks
  // and the line end, not an empty string.
  return ui::PadLine(text) + "\r\n";
}

class TextEditor : public uitest::InFreshDir {
 protected:
  // Runs EditAndSave on `lines` into data.txt.
  bool StartSaving(ui::LineList lines) {
    // The lines and the result live in the fixture because Run returns while the editor still
    // waits for input: the lambda goes on using both after this function has ended.
    list_ = std::move(lines);
    return Run([this] { ui::EditAndSave(saved_, dir_ + "/data.txt", list_); });
  }
  ui::LineList list_;
  bool saved_ = false;
};

TEST_F(TextEditor, AnEmptyListSavesOneBlankLine) {
  ASSERT_TRUE(StartSaving({}));
  EXPECT_EQ(Depth(), 1);
  ASSERT_TRUE(d.Key("F2"));
  ASSERT_TRUE(d.Finished());
  EXPECT_TRUE(saved_);
  EXPECT_EQ(Get("data.txt"), Line(""));
  EXPECT_EQ(list_, ui::LineList{ui::BlankLine()});
}

TEST_F(TextEditor, KeysAndClicks) {
  struct Case {
    const char* name;
    ui::LineList lines;
    std::vector<std::string> steps;
    // The whole expected contents of data.txt, padding included. An "X" typed after Left from
    // column 1 lands in column 26, hence the 24 blanks between "a" and "X".
    std::string file;
  } cases[] = {
      {"typing 1e5 works, f does nothing", {}, {"type:1f e5"}, Line("1 e5")},
      {"Enter splits, the save button saves",
       {"12345"},
       {"Right", "Right", "Enter", "type:9", kSaveClick},
       Line("12") + Line("9345")},
      {"Shift-Right moves eight columns",
       {},
       {"Shift-Right", "Shift-Right", "type:1"},
       Line("                1")},
      {"Left in column 1 goes to the end of the line above",
       {"a", "b"},
       {"Down", "Left", "type:X"},
       Line("a                        X") + Line("b")},
      {"Down on the last line stays",
       {"a", "b"},
       {"Down", "Down", "Down", "type:2"},
       Line("a") + Line("2b")},
      {"Ctrl-Y deletes the line, Del joins",
       {"a", "b", "c"},
       {"Ctrl-Y", "Right", "Del"},
       Line("bc")},
      {"typing in column 26 of the last line appends a line",
       {"ab"},
       {"End", "type:Z", "type:1"},
       Line("ab                       Z") + Line("1")},
      {"Ctrl-Y on the only line leaves a blank line", {"abc"}, {"Ctrl-Y"}, Line("")},
      {"Ins switches to overwriting", {"abc"}, {"Ins", "type:XY"}, Line("XYc")},
      {"a click puts the cursor on the cell",
       {"abc", "def"},
       {CellClick(5, 1), "type:7"},
       Line("abc") + Line("def  7")},
      {"a click outside the grid does nothing", {"abc"}, {"click:600,20", "type:7"}, Line("7abc")},
      {"Ctrl-PgDn and Ctrl-PgUp",
       {"1", "2", "3"},
       {"Ctrl-PgDn", "type:A", "Ctrl-PgUp", "type:B"},
       Line("1B") + Line("2") + Line("A3")},  // the column stays
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a file left by the case before could pass for the one this case should write.
    std::filesystem::remove(dir_ + "/data.txt");
    ASSERT_TRUE(StartSaving(c.lines));
    for (const std::string& s : c.steps) ASSERT_TRUE(Step(d, s));
    // The case that clicks the save button has already left the editor here; the others still wait
    // and are saved with F2.
    if (!d.Finished()) {
      ASSERT_TRUE(d.Key("F2"));
    }
    ASSERT_TRUE(d.Finished());
    EXPECT_TRUE(saved_);
    EXPECT_EQ(Get("data.txt"), c.file);
    d.Stop();
  }
}

TEST_F(TextEditor, TheWindowShowsRowsPositionAndIndicators) {
  ui::LineList lines;
  for (int i = 1; i <= 12; ++i) lines.push_back("line " + std::to_string(i));
  // 99 is neither the 27 of Esc nor the 0 seen after F2, so the check at the end proves that
  // EditLines set it.
  uint8_t key = 99;
  size_t mark = d.Mark();
  ASSERT_TRUE(Run([&] { ui::EditLines(lines, key); }));
  auto texts = d.TextsSince(mark);
  EXPECT_TRUE(Drawn(texts, Utf8(ui::MsgId::kEditorTitle)));
  EXPECT_TRUE(Drawn(texts, Utf8(ui::MsgId::kEditorSave)));
  EXPECT_TRUE(Drawn(texts, Utf8(ui::MsgId::kEditorInsert)));
  EXPECT_TRUE(Drawn(texts, "1:1"));
  EXPECT_TRUE(Drawn(texts, ui::PadLine("line 9")));
  EXPECT_FALSE(Drawn(texts, ui::PadLine("line 10")));
  // Editor text on the editor background; the cursor cell shown inverted.
  EXPECT_EQ(d.Pixel(180 + 8 * 20, 153 + 5), ui::Colours().Panel);
  EXPECT_EQ(d.Pixel(180 + 1, 153 + 13), 15 - ui::Colours().Panel);

  ASSERT_TRUE(d.Key("End"));
  mark = d.Mark();
  ASSERT_TRUE(d.Key("PgDn"));  // eight rows down, then one more scrolls
  ASSERT_TRUE(d.Key("Down"));
  ASSERT_TRUE(d.Key("Ins"));
  texts = d.TextsSince(mark);
  EXPECT_TRUE(Drawn(texts, "9:26"));
  EXPECT_TRUE(Drawn(texts, "10:26"));
  EXPECT_TRUE(Drawn(texts, ui::PadLine("line 10")));
  EXPECT_TRUE(Drawn(texts, "   "));     // insert mode off
  ASSERT_TRUE(d.RightClick(600, 400));  // the right button leaves as Esc
  ASSERT_TRUE(d.Finished());
  EXPECT_EQ(key, 27);
  EXPECT_EQ(ui::WindowDepth(), 0);
}

TEST_F(TextEditor, EscLeavesTheFileAlone) {
  Put("data.txt", "old");
  ASSERT_TRUE(StartSaving({"1"}));
  ASSERT_TRUE(d.Type("23"));
  ASSERT_TRUE(d.Key("Esc"));
  ASSERT_TRUE(d.Finished());
  EXPECT_FALSE(saved_);
  EXPECT_EQ(Get("data.txt"), "old");
  EXPECT_EQ(list_, ui::LineList{ui::PadLine("231")});  // edited in place all the same
}

TEST_F(TextEditor, AWriteErrorIsReportedAndEditingGoesOn) {
  for (platform::FileFault fault :
       {platform::FileFault::kWrite, platform::FileFault::kClose, platform::FileFault::kRename}) {
    SCOPED_TRACE(static_cast<int>(fault));
    Put("data.txt", "old text");
    int failures = 1;
    // The && lets failures-- run just for the chosen fault. The first matching call sees 1 and
    // fails, the next sees 0 and goes through, so the first F2 fails and the second saves.
    platform::SetFileFaultHook([fault, &failures](platform::FileFault f, const std::string&) {
      return f == fault && failures-- > 0;
    });
    ASSERT_TRUE(StartSaving({"1", "2"}));
    ASSERT_TRUE(d.Type("5"));
    size_t mark = d.Mark();
    ASSERT_TRUE(d.Key("F2"));
    EXPECT_TRUE(Drawn(d.TextsSince(mark), Utf8(ui::MsgId::kFileError)));
    // The old text must survive each of the three faults, so a save must not write straight over
    // data.txt.
    EXPECT_EQ(Get("data.txt"), "old text");
    mark = d.Mark();
    ASSERT_TRUE(d.Key("Space"));  // the message box waits for any key
    EXPECT_EQ(Depth(), 1);        // back in the editor, the lines as they were
    EXPECT_TRUE(Drawn(d.TextsSince(mark), ui::PadLine("51")));
    ASSERT_TRUE(d.Key("F2"));
    ASSERT_TRUE(d.Finished());
    EXPECT_TRUE(saved_);
    EXPECT_EQ(Get("data.txt"), Line("51") + Line("2"));
    // Counts the directory's entries: data.txt alone may remain, with no leftover from the failed
    // save beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
    d.Stop();
    // The hook holds a reference to failures, which ends with this pass of the loop, so it is
    // taken out here.
    platform::SetFileFaultHook({});
  }
}

TEST_F(TextEditor, TheCallersInputSettingsComeBack) {
  ui::InputSettings after;
  ui::LineList lines;
  uint8_t key = 0;
  ASSERT_TRUE(Run([&] {
    ui::SetMouseZoneMode(ui::kZoneModeFormula);
    ui::SetPageSteps(0, 0);
    ui::SetHelpContext(8);
    ui::EditLines(lines, key);
    after = ui::SaveInputSettings();
  }));
  ASSERT_TRUE(d.Key("PgDn"));  // page steps of 8 inside, whatever the caller's
  ASSERT_TRUE(d.Key("F2"));
  ASSERT_TRUE(d.Finished());
  EXPECT_EQ(key, 0);
  EXPECT_EQ(after.zone_mode, ui::kZoneModeFormula);
  EXPECT_EQ(after.column_step, 0);
  EXPECT_EQ(after.row_step, 0);
  EXPECT_EQ(after.help_context, 8);
  EXPECT_FALSE(after.exit_on_keys_only);
  // The caller set no save button, and x2 = -1 belongs to an empty rectangle; the editor's own
  // button must not stay behind for the caller.
  EXPECT_EQ(after.save_button.x2, -1);
}

}  // namespace
