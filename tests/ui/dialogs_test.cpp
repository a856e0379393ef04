// Windows, message boxes, pop-up menus, number prompts and the selection loop,
// driven through the headless driver.
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/state_dump.h"
#include "ui/calculator.h"
#include "ui/help_context.h"
#include "ui/method_window.h"
#include "ui/screen_layout.h"
#include "ui_fixture.h"

namespace {

using uitest::Drawn;
using uitest::StartDialog;
using uitest::Step;
using uitest::Utf8;

// Copies the frame buffer, one byte a pixel, so later drawing can't change the copy. The braces
// hold two pointers, which the vector takes as a range to copy and not as two elements.
std::vector<uint8_t> Screen() {
  const uint8_t* fb = platform::FrameBuffer();
  return {fb, fb + platform::ScreenWidth() * platform::ScreenHeight()};
}

// One step right changes the colour by 7 and one step down by 3, modulo 16. A saved background put
// back one pixel off, or with a row missing, would therefore show in the comparison at the end.
TEST(Windows, TwoWindowsOpenedAndClosedRestoreEveryPixel) {
  uitest::StartScreen();
  // A screen where every pixel differs from its neighbours.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) platform::PutPixel(x, y, (x * 7 + y * 3) % 16);
  // A viewport unlike either window's inside, so the last checks can tell that closing restores
  // the caller's viewport along with the pixels.
  platform::SetViewPort(10, 20, 300, 200, true);
  const std::vector<uint8_t> before = Screen();

  // The two windows overlap in x 200..300 and y 150..200, so the second saves part of the first as
  // its background. Closing has to run in the reverse order of opening for the pixels to come
  // back.
  ui::OpenWindow(100, 100, 300, 200, 7, "One");
  ui::OpenWindow(200, 150, 400, 260, 4, "Two");
  EXPECT_EQ(ui::WindowDepth(), 2);
  // The inside is below the title bar; the shadow inverts what was there.
  const platform::ViewPort inside = platform::GetViewPort();
  // The inside begins at the window's own left edge but 13 pixels below its top: 150 + 13 = 163.
  EXPECT_EQ(inside.left, 200);
  EXPECT_EQ(inside.top, 163);
  // x 405 lies 5 pixels right of the second window's edge at 400, in its shadow and well clear of
  // the first window. The pattern there is (405 * 7 + 200 * 3) % 16 = 11, so the shadow must show
  // 15 - 11 = 4.
  EXPECT_EQ(platform::FrameBuffer()[200 * 640 + 405], 15 - before[200 * 640 + 405]);
  const std::string dump = platform::DumpState();
  EXPECT_NE(dump.find("\"windows\":{\"depth\":2"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"x1\":200,\"y1\":150,\"x2\":400,\"y2\":260,\"title\":\"Two\""),
            std::string::npos);

  ui::CloseWindow();
  EXPECT_EQ(platform::GetViewPort().left, 100);  // the inside of the first window
  ui::CloseWindow();
  ui::CloseWindow();  // empty stack: nothing happens
  EXPECT_EQ(ui::WindowDepth(), 0);
  EXPECT_TRUE(Screen() == before);
  const platform::ViewPort v = platform::GetViewPort();
  EXPECT_EQ(v.left, 10);
  EXPECT_EQ(v.bottom, 200);
}

TEST(Windows, HintPanelAndTextLayout) {
  // The low screen comes first: ShowHint must leave both the pixels and the viewport as they were,
  // so a caller cannot count on being moved to the panel.
  uitest::StartScreen(platform::kDriverCGA, 4);
  ASSERT_EQ(ui::CellHeight(), 9);
  platform::SetViewPort(5, 6, 100, 100, true);
  const std::vector<uint8_t> before = Screen();
  ui::ShowHint("Text");  // 200-line screen: no hint panel at all
  EXPECT_TRUE(Screen() == before);
  EXPECT_EQ(platform::GetViewPort().left, 5);

  uitest::StartScreen();
  platform::SetColor(3);
  // The transcript grows with each text drawn. Taking the mark here keeps earlier texts out of the
  // count of two below.
  const size_t mark = platform::TranscriptMark();
  ui::ShowHint("one\rtwo");
  const platform::ViewPort v = platform::GetViewPort();
  EXPECT_EQ(v.left, 432);  // left on the hint panel
  EXPECT_EQ(v.top, 315);
  EXPECT_EQ(platform::GetColor(), 3);
  const auto hint = platform::TranscriptSince(mark);
  ASSERT_EQ(hint.size(), 2u);
  EXPECT_EQ(hint[1].text, "two");
  // The second line stands one cell of 14 below the panel's top, and text sits 2 pixels down
  // inside its cell.
  EXPECT_EQ(hint[1].y, 315 + 14 + 2);
  // Nine lines of 14 take rows 0 to 125, so this is the last row that the clearing has to reach.
  EXPECT_EQ(platform::GetPixel(0, 14 * 9 - 1), 15);  // nine lines cleared to the panel colour

  // Wrapping at the viewport width (10 columns here) and carriage returns.
  platform::SetViewPort(100, 50, 179, 150, true);
  // The viewport is 80 pixels wide, ten columns of 8. Starting in column 2 leaves room for eight
  // characters, so "ijkl" wraps to column 0 of row 2, and the carriage return puts "xy" on row 3
  // at y = 50 + 42 + 2 = 94.
  const size_t mark2 = platform::TranscriptMark();
  ui::WriteTextAt(2, 1, "abcdefghijkl\rxy");
  const auto t = platform::TranscriptSince(mark2);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].text, "abcdefgh");
  EXPECT_EQ(t[0].x, 100 + 16);
  EXPECT_EQ(t[0].y, 50 + 14 + 2);
  EXPECT_EQ(t[1].text, "ijkl");
  EXPECT_EQ(t[1].x, 100);
  EXPECT_EQ(t[2].text, "xy");
  EXPECT_EQ(t[2].y, 50 + 3 * 14 + 2);
}

// The box is answered with "q", which is neither of the keys its prompt names. One pixel is read
// before and after: 4 under the box, 7 once the background is back.
TEST(Dialogs, MessageBoxWaitsForAnyKey) {
  driver::Driver d;
  const size_t mark = platform::TranscriptMark();
  ASSERT_TRUE(StartDialog(d, [] { ui::MessageBox(ui::Msg(ui::MsgId::kFormulaError), ""); }));
  EXPECT_FALSE(d.Finished());
  const auto texts = d.TextsSince(mark);
  EXPECT_TRUE(Drawn(texts, Utf8(ui::MsgId::kAttention)));
  EXPECT_TRUE(Drawn(texts, Utf8(ui::MsgId::kFormulaError)));
  EXPECT_TRUE(Drawn(texts, Utf8(ui::MsgId::kPressEnterOrEsc)));
  EXPECT_EQ(d.Pixel(170, 13 * 14), 4);  // the message colour
  // The picture is written only when the environment variable names a directory; the checks do not
  // depend on it.
  if (const char* dir = std::getenv("TALX1_SHOTS")) d.Shot(std::string(dir) + "/message_box.png");
  ASSERT_TRUE(d.Type("q"));
  EXPECT_TRUE(d.Finished());
  EXPECT_EQ(d.Pixel(170, 13 * 14), 7);  // the screen is back
}

// Counts calls of the restorer hook. It outlives a single case, so each case sets it back to 0
// before starting its dialog.
int bar_restored = 0;
void CountBarRestore() {
  ++bar_restored;
}

// The choice counts from 0, so Down gives 1 and Up from the first item wraps to 2. A click returns
// key 16 where Enter returns 13, and Esc leaves the choice at 0. The item with a null availability
// function can still be chosen, as the first case shows.
TEST(Dialogs, PopupMenuClosesTwoWindows) {
  struct Case {
    const char* name;
    std::vector<std::string> steps;
    uint8_t key;
    int choice;
  } cases[] = {
      {"down and Enter", {"Down", "Enter"}, 13, 1},
      {"up wraps to the last", {"Up", "Enter"}, 13, 2},
      {"Esc", {"Esc"}, 27, 0},
      {"right click is Esc", {"rclick:300,300"}, 27, 0},
      {"click on an item", {"click:60,90"}, 16, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint8_t key = 0;
    int choice = 0, depth = -1;
    bar_restored = 0;
    // The dialog goes on running after StartDialog returns and writes to the locals it captured by
    // reference. They are declared before the driver, so they are destroyed after it even when an
    // assertion leaves the test early.
    driver::Driver d;
    ASSERT_TRUE(StartDialog(d, [&] {
      ui::SetBarCellRestorer(CountBarRestore);
      ui::OpenWindow(12, 20, 200, 200, ui::Colours().Panel, "");  // the pull-down below
      const ui::MenuItem items[3] = {
          {"first", ui::AlwaysAvailable}, {"second", nullptr}, {"third", ui::AlwaysAvailable}};
      key = ui::PopupMenu(40, 50, 100, 2, items, choice);
      // Both windows must be gone by now, the menu's own and the one opened before it. The
      // starting value -1 tells a body that never got this far from a depth of 0.
      depth = ui::WindowDepth();
    }));
    for (const std::string& s : c.steps) ASSERT_TRUE(Step(d, s));
    ASSERT_TRUE(d.Finished());
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(choice, c.choice);
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(bar_restored, 1);
  }
}

// The answers lie just outside and exactly on the limits 2 and 30, which are both allowed. "2*15"
// shows that the answer is evaluated as a formula before the range is checked.
TEST(Dialogs, PromptNumberKeepsTheValueInRange) {
  struct Case {
    const char* answer;
    bool refused;
    long double value;
  } cases[] = {
      {"31", true, 5},
      {"1.5", true, 5},
      {"2", false, 2},
      {"2*15", false, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    long double value = 5;
    int depth = -1;
    driver::Driver d;
    ASSERT_TRUE(StartDialog(d, [&] {
      ui::OpenWindow(12, 20, 200, 200, 15, "");  // closed first by the prompt
      ui::PromptNumber("N=", "Range", value, 2, 30);
      depth = ui::WindowDepth();
    }));
    const size_t mark = d.Mark();
    ASSERT_TRUE(d.Type(c.answer));
    ASSERT_TRUE(d.Key("Enter"));
    EXPECT_EQ(Drawn(d.TextsSince(mark), Utf8(ui::MsgId::kInvalidValue)), c.refused);
    // A refused answer leaves a message waiting, and this Enter dismisses it. The dialog then ends
    // without asking again, and the value is still 5.
    if (c.refused) {
      ASSERT_TRUE(d.Key("Enter"));
    }
    ASSERT_TRUE(d.Finished());
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(depth, 0);
  }
}

TEST(Dialogs, InputNumberEscKeepsTheValue) {
  long double value = 0.25;
  bool ok = true;
  driver::Driver d;
  const size_t mark = platform::TranscriptMark();
  ASSERT_TRUE(StartDialog(d, [&] {
    ui::OpenFormulaWindow(' ', "");
    ui::InputNumber("v=", value, ok);
  }));
  EXPECT_TRUE(Drawn(d.TextsSince(mark), "0.25"));  // the value is proposed
  // Something is typed before Esc, so the test shows that an unfinished entry is dropped and not
  // merely that an untouched one is kept.
  ASSERT_TRUE(d.Type("7"));
  ASSERT_TRUE(d.Key("Esc"));
  ASSERT_TRUE(d.Finished());
  EXPECT_FALSE(ok);
  EXPECT_EQ(value, 0.25L);
}

// The character is an input as well as a result: SelectInGrid tests it against the exit set before
// waiting. A caller that wants the user to choose must pass one outside the set, as the other
// tests do with 0.
TEST(Selection, ExitKeyOnEntryReturnsAtOnce) {
  uint8_t character = ui::kCharEnter, scan = 0;
  bool returned = false;
  driver::Driver d;
  ASSERT_TRUE(StartDialog(d, [&] {
    ui::GridCursor cursor{1, 1};
    int x = 0, y = 0;
    ui::SelectInGrid(40, 3, 3, ui::MakeByteSet({13}), {}, cursor, x, y, character, scan, false);
    returned = true;
  }));
  EXPECT_TRUE(d.Finished());  // it never waited
  EXPECT_TRUE(returned);
  EXPECT_EQ(character, ui::kCharEnter);
}

// The click at (130, 60) lands in column (130 - 10) / 40 = 3 and row (60 - 30) / 14 = 2. A move
// past the last row goes to row 0, not to the remainder 8 % 5 = 3. The right click counts as Esc
// although it lies outside the viewport, and it leaves the cursor alone.
TEST(Selection, MovesClicksAndHelp) {
  struct Case {
    const char* name;
    std::vector<std::string> steps;
    ui::GridCursor cursor;
    uint8_t character;
  } cases[] = {
      {"Shift-Right moves by the page step", {"Shift-Right", "Enter"}, {8, 0}, 13},
      {"Ctrl-Right the same", {"Ctrl-Right", "Enter"}, {8, 0}, 13},
      {"Left wraps to the last column", {"Left", "Enter"}, {10, 0}, 13},
      {"Shift-Down is PgDn", {"Shift-Down", "Enter"}, {0, 0}, 13},  // 8 rows down wraps
      {"right click is Esc", {"Down", "rclick:5,5"}, {0, 1}, 27},
      {"a comma is no exit", {"type:,", "Enter"}, {0, 0}, 13},
      {"a click moves the cursor and becomes its zone", {"click:130,60"}, {3, 2}, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::GridCursor cursor;
    uint8_t character = 0, scan = 0;
    driver::Driver d;
    ASSERT_TRUE(StartDialog(d, [&] {
      platform::SetViewPort(10, 30, 449, 99, true);  // 11 columns of 40, 5 rows
      int x = 0, y = 0;
      // 10 and 4 are the last column and row, counted from 0. The exit set includes 17 because the
      // click case ends the loop with its zone, not with a key.
      ui::SelectInGrid(40, 10, 4, ui::MakeByteSet({13, 27, 17}), {}, cursor, x, y, character, scan,
                       false);
    }));
    for (const std::string& s : c.steps) ASSERT_TRUE(Step(d, s));
    ASSERT_TRUE(d.Finished());
    EXPECT_EQ(cursor, c.cursor);
    EXPECT_EQ(character, c.character);
  }
}

TEST(Selection, HighlightAndF1) {
  uint8_t character = 0, scan = 0;
  driver::Driver d;
  ASSERT_TRUE(StartDialog(d, [&] {
    // Topic 12 below agrees with counting through the menus: nine items in the first pull-down,
    // then the third item (row 2) of the second.
    const int counts[7] = {9, 4, 10, 8, 4, 4, 3};
    ui::SetMenuItemCounts(counts);
    ui::SetCurrentMenu(2);  // the second pull-down
    ui::SetHelpContext(2);
    platform::SetViewPort(100, 100, 299, 199, true);
    ui::GridCursor cursor{0, 2};
    int x = 0, y = 0;
    ui::SelectInGrid(100, 0, 5, ui::MakeByteSet({13}), {}, cursor, x, y, character, scan, true);
  }));
  // The cell under the cursor is shown inverted (screen colour 7 becomes 8).
  EXPECT_EQ(d.Pixel(150, 100 + 2 * 14 + 5), 8);
  EXPECT_EQ(d.Pixel(150, 100 + 1 * 14 + 5), 7);
  ASSERT_TRUE(d.Key("F1"));
  EXPECT_EQ(ui::HelpRequestLog().last_topic, 12);
  // Neither help key is in the exit set, so the loop keeps waiting after both requests and it
  // takes Enter to end it.
  ASSERT_TRUE(d.Key("Ctrl-F1"));
  EXPECT_EQ(ui::HelpRequestLog().contents_calls, 1);
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Finished());
  EXPECT_EQ(d.Pixel(150, 100 + 2 * 14 + 5), 7);  // un-highlighted on exit
}

// After a stop the loop reports Esc although its exit set holds only 13. Code around a selection
// must therefore treat Esc as leaving even where it did not ask for it, or nested loops would not
// unwind.
TEST(Selection, ClosingTheWindowUnwindsEveryLoop) {
  uint8_t character = 0, scan = 0;
  int polled = -1;
  driver::Driver d;
  ASSERT_TRUE(StartDialog(d, [&] {
    ui::GridCursor cursor;
    int x = 0, y = 0;
    ui::SelectInGrid(40, 3, 3, ui::MakeByteSet({13}), {}, cursor, x, y, character, scan, false);
    ui::MessageBox("box", "");  // returns at once
    polled = ui::PollKeyOrClick();
  }));
  ASSERT_TRUE(d.Stop());
  EXPECT_EQ(character, ui::kCharEsc);
  EXPECT_EQ(polled, ui::kCharEsc);
}

TEST(Input, PollKeyOrClick) {
  int idle = -1, polled = -1;
  driver::Driver d;
  ASSERT_TRUE(StartDialog(d, [&] {
    // Polling must return 0 without waiting when nothing is pending; the dialog first stops at the
    // read below, which consumes the Enter. Only the Esc is left for the polling loop.
    idle = ui::PollKeyOrClick();  // nothing pending
    int x = 0, y = 0;
    ui::ReadKeyOrClick(x, y);
    // A long computation polls until Esc arrives (bounded, so a fault cannot hang the test).
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do polled = ui::PollKeyOrClick();
    while (polled == 0 && std::chrono::steady_clock::now() < end);
  }));
  ASSERT_TRUE(d.Keys({"Enter", "Esc"}));
  EXPECT_TRUE(d.Finished());
  EXPECT_EQ(idle, 0);
  EXPECT_EQ(polled, ui::kCharEsc);
}

// The caret starts before the first character. Three steps right put it after "OLD", Backspace
// removes the D and x takes its place, giving "OLx.DSK". Moving the caret first is what keeps the
// old text from being replaced by the first typed character.
TEST(Input, GraphTextInput) {
  struct Case {
    const char* name;
    std::vector<std::string> steps;
    const char* text;
    uint8_t key;
  } cases[] = {
      {"the first character replaces the text", {"type:ab", "Enter"}, "ab", 13},
      {"editing keys keep it",
       {"Right", "Right", "Right", "Backspace", "type:x", "Enter"},
       "OLx.DSK",
       13},
      {"Del at the caret", {"Right", "Right", "Del", "Enter"}, "OL.DSK", 13},
      {"Esc keeps the text", {"type:ab", "Esc"}, "OLD.DSK", 27},
      {"characters outside 40..122 are ignored", {"type:a b!", "Enter"}, "ab", 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = "OLD.DSK";
    uint8_t key = 0;
    bool restored = false;
    driver::Driver d;
    ASSERT_TRUE(StartDialog(d, [&] {
      // The screen is copied inside the dialog body, right before and after the input, so the
      // comparison covers just what GraphTextInput drew and put back.
      const std::vector<uint8_t> before = Screen();
      ui::GraphTextInput(100, 100, 98, 10, text, key);
      restored = Screen() == before;
    }));
    for (const std::string& s : c.steps) ASSERT_TRUE(Step(d, s));
    ASSERT_TRUE(d.Finished());
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(key, c.key);
    EXPECT_TRUE(restored);
  }
}

// A result box with a method shows its key and opens the method's window on
// it (the lines built only then), and waits again once the window is closed;
// without one, Tab closes the box as any key does.
TEST(Windows, AResultBoxOpensItsMethodOnTab) {
  // builds counts how often the lines were made, windows how often the method window was asked
  // for. Both are expected per case, so the request log has to begin at zero for each new dialog.
  struct Case {
    bool method;
    std::vector<std::string> steps;
    int builds, windows;
    bool finished;
  } cases[] = {
      {true, {"Enter"}, 0, 0, true},                               // never asked: never built
      {true, {"Tab"}, 1, 1, false},                                // the window over the box
      {true, {"Tab", "Esc"}, 1, 1, false},                         // back in the box
      {true, {"Tab", "Esc", "Tab", "Esc", "type:q"}, 2, 2, true},  // again, then closed
      {true, {"Tab", "rclick:5,5", "Enter"}, 1, 1, true},          // the right button as Esc
      {false, {"Tab"}, 0, 0, true},
  };
  for (const Case& c : cases) {
    driver::Driver d;
    int builds = 0;
    const size_t mark = platform::TranscriptMark();
    ASSERT_TRUE(StartDialog(d, [&] {
      const ui::Method method{[&] {
                                ++builds;
                                return ui::MethodText{{"one", "two"}, 0};
                              },
                              ui::kHelpMethodPasses};
      ui::ShowResultBox(440, 14 * 14, 0, 1, 0.5L, "Box", "I", c.method ? &method : nullptr);
    }));
    EXPECT_EQ(Drawn(d.TextsSince(mark), Utf8(ui::MsgId::kMethodKeyLine)), c.method);
    for (const std::string& step : c.steps) ASSERT_TRUE(Step(d, step)) << step;
    EXPECT_EQ(d.Finished(), c.finished) << c.steps.size();
    EXPECT_EQ(builds, c.builds);
    EXPECT_EQ(ui::MethodRequestLog().calls, c.windows);
    // Two cases end with the dialog still waiting. builds is declared after the driver and would
    // be destroyed before it, so the dialog is ended here while the counter still exists.
    d.Stop();
  }
}

}  // namespace
