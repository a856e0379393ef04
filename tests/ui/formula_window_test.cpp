// The formula window, its line editor and the calculator, driven through the
// headless driver.
#include <string>
#include <vector>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "ui/calculator.h"
#include "ui/screen_layout.h"
#include "ui_fixture.h"

namespace {

using uitest::Drawn;
using uitest::StartDialog;
using uitest::Step;
using uitest::Utf8;

// Height in pixels of one keypad row; the vertical positions below are built from multiples of it.
constexpr int kH = 14;
// Screen point of keypad key (column, row) and of edit-line column n.
std::string KeyClick(int column, int row) {
  // Keys are 36 pixels apart across and kH down. The added 10 and 5 move the point off the key's
  // corner to its inside, so KeyClick(7, 4) gives 391,190.
  return "click:" + std::to_string(129 + 36 * column + 10) + "," +
         std::to_string(9 * kH + 3 + kH * row + 5);
}
std::string LineClick(int n) {
  // Columns are 8 pixels wide from x 169, and the 3 keeps the point inside the column:
  // LineClick(1) is 180,95. A column past the end of the text is allowed.
  return "click:" + std::to_string(169 + 8 * n + 3) + ",95";
}

// Needs no driver, because opening the window waits for no input. The first argument, here 't', is
// the variable that key (3, 2) must show.
TEST(FormulaWindow, KeypadAndFrame) {
  uitest::StartScreen();
  ui::OpenFormulaWindow('t', "");
  EXPECT_EQ(ui::WindowDepth(), 1);
  EXPECT_EQ(ui::KeypadKey(3, 2), "t");
  EXPECT_EQ(ui::KeypadKey(0, 0), "Sin");
  EXPECT_EQ(ui::KeypadKey(7, 3), "Bs");
  EXPECT_EQ(ui::KeypadKey(7, 4), std::string(ui::Msg(ui::MsgId::kKeypadEnter)));
  EXPECT_EQ(ui::KeypadKey(7, 1), "");
  EXPECT_EQ(ui::KeypadKey(8, 0), "");  // outside the keypad
  // The viewport is the window's inside, below the title bar.
  const platform::ViewPort v = platform::GetViewPort();
  EXPECT_EQ(v.left, 120);
  // 6 * 14 - 15 + 13 puts the viewport's top at 82.
  EXPECT_EQ(v.top, 6 * kH - 15 + 13);
  // Key (0, 0): white top edge, key-frame bottom edge; the edit-line frame.
  EXPECT_EQ(platform::GetPixel(129 + 10 - 120, 9 * kH + 3 + 1 - v.top), 15);
  // GetPixel counts from the viewport's corner, so screen positions lose 120 across and v.top
  // down: this one is (19, 61).
  EXPECT_EQ(platform::GetPixel(129 + 10 - 120, 9 * kH + 3 + kH - v.top), 9);
  EXPECT_EQ(platform::GetPixel(7 + 20, 8), 14);
  ui::CloseWindow();
}

TEST(FormulaWindow, LineEditorKeys) {
  // The first key decides what happens to the initial text: a character drops it, while Home or
  // End keeps it for editing. The key field is the code the editor must report: 13 for Enter, 27
  // for Esc or the right button, 32 for Space and 22 for a click on the accepting key. A 0 marks a
  // case whose last step leaves the editor open.
  struct Case {
    const char* name;
    const char* initial;
    std::vector<std::string> steps;
    const char* text;
    uint8_t key;
  } cases[] = {
      {"a typed character replaces the proposal", "2.5", {"type:7", "Enter"}, "7", 13},
      {"End keeps it", "2.5", {"End", "type:7", "Enter"}, "2.57", 13},
      {"Bs at the start does nothing", "2.5", {"Home", "Backspace", "Enter"}, "2.5", 13},
      {"a comma is ignored", "", {"type:1,5", "Enter"}, "15", 13},
      {"Shift-Left moves the caret", "", {"type:12", "Shift-Left", "type:x", "Enter"}, "1x2", 13},
      {"Del deletes at the caret", "abc", {"Home", "Del", "Enter"}, "bc", 13},
      {"Esc keeps the text", "2.5", {"type:9", "Esc"}, "2.5", 27},
      {"the right button cancels", "2.5", {"type:9", "rclick:600,400"}, "2.5", 27},
      {"a keypad key replaces the proposal", "2.5", {KeyClick(0, 0)}, "Sin", 0},
      {"keypad keys insert later",
       "",
       {"type:2", KeyClick(5, 1), KeyClick(7, 3), KeyClick(4, 0)},
       "21",
       0},
      {"Space presses the highlighted key", "", {"Right", "Down", "Space", "Enter"}, "Acos", 13},
      {"Ввод by Space accepts", "", {"type:4", "Up", "Left", "Space"}, "4", 32},
      {"Ввод by a click accepts", "", {"type:4", KeyClick(7, 4)}, "4", 22},
      {"a click on the edit line moves the caret",
       "",
       {"type:123", LineClick(1), "type:x", "Enter"},
       "1x23",
       13},
      {"a click beyond the text goes after it",
       "",
       {"type:12", LineClick(20), "type:x", "Enter"},
       "12x",
       13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.initial;
    // 255 is none of the expected codes, so an editor that never sets key fails the check. The
    // dialog holds references to text and key; both are declared before d and so outlive it.
    uint8_t key = 255;
    driver::Driver d;
    ASSERT_TRUE(StartDialog(d, [&] {
      ui::OpenFormulaWindow('x', "");
      ui::FormulaLineEditor(text, key);
    }));
    for (const std::string& s : c.steps) ASSERT_TRUE(Step(d, s));
    if (!d.Finished()) {
      // A case that should have ended with 27, 32 or 22 but is still open gets 13 from this Enter
      // and fails on the key below.
      ASSERT_TRUE(d.Key("Enter"));  // cases that end on a keypad key
    }
    ASSERT_TRUE(d.Finished());
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(key, c.key == 0 ? 13 : c.key);
  }
}

// Types 40 characters into a line that draws at most 30 at once, checking each redraw by itself,
// then that Enter returns all 40.
TEST(FormulaWindow, LongTextScrollsAndTheCaretStaysInTheLine) {
  std::string text;
  driver::Driver d;
  ASSERT_TRUE(StartDialog(d, [&] {
    ui::OpenFormulaWindow('x', "");
    uint8_t key = 0;
    ui::FormulaLineEditor(text, key);
  }));
  const std::string typed = "1234567890123456789012345678901234567890";
  for (size_t i = 0; i < typed.size(); ++i) {
    // A new mark for each character limits the check to what that one keystroke drew.
    const size_t mark = d.Mark();
    ASSERT_TRUE(d.Type(typed.substr(i, 1)));
    bool caret_seen = false;
    for (const auto& t : d.TextsSince(mark)) {
      // The caret is drawn as an underscore, which the typed digits never contain. It may stand in
      // the column just after the last visible one, hence the limit of 8 * kEditVisible from the
      // line's start.
      if (t.text == "_") {
        caret_seen = true;
        EXPECT_LE(t.x, 169 + 8 * ui::kEditVisible) << i;
      } else {
        EXPECT_LE(t.text.size(), 30u) << i;
      }
    }
    EXPECT_TRUE(caret_seen);
  }
  const size_t mark = d.Mark();
  ASSERT_TRUE(d.Key("Home"));
  // Home must scroll back, so the first 30 characters are drawn again.
  EXPECT_TRUE(Drawn(d.TextsSince(mark), typed.substr(0, 30)));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(text, typed);
}

TEST(FormulaWindow, EditFormulaCompilesUpperCasedAndRefusesErrors) {
  formula::FormulaCode f;
  bool ok = false;
  driver::Driver d;
  ASSERT_TRUE(StartDialog(d, [&] {
    ui::OpenFormulaWindow('x', "");
    ui::EditFormulaCopy("y=", false, ok, f);
  }));
  // Sin from the keypad, then the argument from the keyboard.
  ASSERT_TRUE(Step(d, KeyClick(0, 0)));
  ASSERT_TRUE(d.Type("(x"));
  size_t mark = d.Mark();
  ASSERT_TRUE(d.Key("Enter"));  // "Sin(x" does not compile
  EXPECT_TRUE(Drawn(d.TextsSince(mark), Utf8(ui::MsgId::kFormulaError)));
  // Without a fresh mark, the "Sin(x" drawn during typing would satisfy the next check.
  mark = d.Mark();
  ASSERT_TRUE(d.Key("Enter"));  // the box closes; the same text comes back
  EXPECT_TRUE(Drawn(d.TextsSince(mark), "Sin(x"));
  // The returned text is a proposal again, so typing ")" without End first would replace it.
  ASSERT_TRUE(d.Key("End"));
  ASSERT_TRUE(d.Type(")"));
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Finished());
  EXPECT_TRUE(ok);
  EXPECT_EQ(f.Text().View(), "Sin(x)");
  formula::FormulaCode expected;
  ASSERT_TRUE(formula::CompileText("SIN(X)", expected));
  // The text keeps the case as typed, so only the code is compared with that of the upper-case
  // formula.
  EXPECT_EQ(f.Code().View(), expected.Code().View());
}

// The editor writes the formula in place: the evaluation after it must not
// take the translation of what was there before.
TEST(FormulaWindow, AFormulaEditedInPlaceIsEvaluatedAnew) {
  formula::FormulaCode f;
  ASSERT_TRUE(formula::CompileText("X*3", f));
  // This evaluation has to come before the edit, or there would be no earlier translation to
  // reuse. With X at 2 it gives 6; after the edit to X*5 a stale translation would still give 6
  // instead of 10.
  EXPECT_EQ(formula::EvaluateFormula(2, 0, f), 6);
  uint8_t key = 0;
  bool ok = false;
  driver::Driver d;
  ASSERT_TRUE(StartDialog(d, [&] {
    ui::OpenFormulaWindow('x', "");
    ui::EditFormula("y=", f, false, key, ok);
  }));
  ASSERT_TRUE(d.Key("End"));
  ASSERT_TRUE(d.Key("Backspace"));
  ASSERT_TRUE(d.Type("5"));  // the same code with another constant
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Finished());
  ASSERT_TRUE(ok);
  EXPECT_EQ(formula::EvaluateFormula(2, 0, f), 10);
}

TEST(FormulaWindow, EditFormulaCopyLeavesTheFormulaOnEsc) {
  formula::FormulaCode f;
  ASSERT_TRUE(formula::CompileText("X", f));
  const formula::FormulaCode before = f;
  // Starts as true, so the false expected below must come from the editor.
  bool ok = true;
  driver::Driver d;
  ASSERT_TRUE(StartDialog(d, [&] {
    ui::OpenFormulaWindow('x', "");
    ui::EditFormulaCopy("y=", false, ok, f);
  }));
  // The product lacks its right operand, so it cannot compile. The first Enter brings the refusal,
  // the second closes it, and Esc then leaves the editor.
  ASSERT_TRUE(d.Type("2*"));
  ASSERT_TRUE(d.Key("Enter"));  // refused
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Key("Esc"));
  ASSERT_TRUE(d.Finished());
  EXPECT_FALSE(ok);
  EXPECT_EQ(f.Text(), before.Text());
  EXPECT_EQ(f.Code(), before.Code());
}

TEST(Calculator, EvaluatesUntilEsc) {
  const int h = kH;
  // Set only after the command returns; 0 then shows that its windows were closed.
  int depth = -1;
  driver::Driver d;
  ASSERT_TRUE(StartDialog(d, [&] {
    ui::CalculatorCommand();
    depth = ui::WindowDepth();
  }));
  struct Case {
    const char* expression;
    const char* answer;
  } cases[] = {
      {"2*PI", "6.283185307"},
      {"SIN(X)", "0"},  // every variable stands for 0
      {"y+t+f", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    ASSERT_TRUE(d.Type(c.expression));
    // Taken after typing, so the expression's own drawing is not searched for the answer.
    const size_t mark = d.Mark();
    ASSERT_TRUE(d.Key("Enter"));
    bool found = false;
    // The position is checked as well as the text, since a short answer such as "0" could also be
    // drawn elsewhere. The expected y is 8 * 14 + 13 + 4 = 129.
    for (const auto& t : d.TextsSince(mark))
      if (t.text == c.answer && t.x == 208 && t.y == 8 * h + 13 + 4) found = true;
    EXPECT_TRUE(found);
    EXPECT_TRUE(Drawn(d.TextsSince(mark), Utf8(ui::MsgId::kAnswerTitle)));
    ASSERT_TRUE(d.Key("Enter"));  // back to an empty edit line
    EXPECT_FALSE(d.Finished());
  }
  // 1/0 is refused and stays in the line.
  ASSERT_TRUE(d.Type("1/0"));
  size_t mark = d.Mark();
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_TRUE(Drawn(d.TextsSince(mark), Utf8(ui::MsgId::kInvalidValue)));
  EXPECT_FALSE(Drawn(d.TextsSince(mark), Utf8(ui::MsgId::kAnswerTitle)));
  mark = d.Mark();
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_TRUE(Drawn(d.TextsSince(mark), "1/0"));
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_TRUE(d.Finished());
  EXPECT_EQ(depth, 0);
}

TEST(Calculator, EscOnTheEmptyLineLeaves) {
  driver::Driver d;
  // Marked before the dialog starts, so the window's first drawing is included.
  const size_t mark = platform::TranscriptMark();
  ASSERT_TRUE(StartDialog(d, [] { ui::CalculatorCommand(); }));
  const auto texts = d.TextsSince(mark);
  EXPECT_TRUE(Drawn(texts, Utf8(ui::MsgId::kFormulaTitle)));
  EXPECT_TRUE(Drawn(texts, Utf8(ui::MsgId::kCalcLabel)));
  // Optional: with the variable set, a picture is saved to that directory while the window is
  // still open. No check depends on it.
  if (const char* dir = std::getenv("TALX1_SHOTS")) d.Shot(std::string(dir) + "/calculator.png");
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_TRUE(d.Finished());
}

TEST(Calculator, ResultBoxShowsTheLimitsAndTheValue) {
  driver::Driver d;
  const size_t mark = platform::TranscriptMark();
  // The limits 0 and 1 appear as a and b, and the value 0.5 takes the last argument as its label.
  // The box stays open until a key is pressed.
  ASSERT_TRUE(StartDialog(d, [] { ui::ShowResultBox(440, 14 * kH, 0, 1, 0.5, "S", "I"); }));
  const auto texts = d.TextsSince(mark);
  for (const char* line : {"a=0", "b=1", "I=0.5"}) EXPECT_TRUE(Drawn(texts, line)) << line;
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_TRUE(d.Finished());
}

}  // namespace
