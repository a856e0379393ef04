// The replay script parser and the key names of the replay format.
#include <gtest/gtest.h>

#include "driver/script.h"
#include "platform/input.h"

namespace driver {
namespace {

// The script has fourteen lines; the comment and the blank one give no step, which leaves the
// twelve expected.
TEST(ReplayScript, ParsesEveryKindOfStep) {
  const char* script =
      "# start\n"
      "\n"
      "F4\r\n"
      "type SIN(X) / X\n"
      "  Shift-Left  \n"
      "click 10 20\n"
      "rclick 0 479\n"
      "shot out/first.png\n"
      "texts texts.txt\n"
      "state state.json\n"
      "wait\n"
      "PrintScreen\n"
      "wheel 200 150 -3\n"
      "drag  60 70\t300 400\n";
  std::vector<ScriptStep> steps;
  ScriptError error;
  // Fatal on failure, like the size check after it: the checks below index steps directly and
  // would read past the end of a shorter vector.
  ASSERT_TRUE(ParseScript(script, steps, error)) << error.line << ": " << error.message;
  ASSERT_EQ(steps.size(), 12u);
  EXPECT_EQ(steps[0].kind, StepKind::kKey);
  EXPECT_EQ(steps[0].line, 3);
  EXPECT_EQ(steps[0].key.word, platform::KeyWord(0, platform::kScanF4));
  EXPECT_EQ(steps[1].kind, StepKind::kType);
  EXPECT_EQ(steps[1].text, "SIN(X) / X");
  EXPECT_EQ(steps[2].key.word, platform::KeyWord(0, platform::kScanLeft));
  // Shift leaves the key word as that of plain Left and shows only in this field. The blanks
  // around the name are dropped.
  EXPECT_EQ(steps[2].key.shift, 0x02);
  EXPECT_EQ(steps[3].kind, StepKind::kClick);
  EXPECT_EQ(steps[3].x, 10);
  EXPECT_EQ(steps[3].y, 20);
  EXPECT_EQ(steps[4].kind, StepKind::kRightClick);
  EXPECT_EQ(steps[4].y, 479);
  EXPECT_EQ(steps[5].kind, StepKind::kShot);
  EXPECT_EQ(steps[5].text, "out/first.png");
  EXPECT_EQ(steps[6].kind, StepKind::kTexts);
  EXPECT_EQ(steps[7].kind, StepKind::kState);
  EXPECT_EQ(steps[8].kind, StepKind::kWait);
  EXPECT_TRUE(steps[9].key.print_screen);
  EXPECT_EQ(steps[9].line, 12);
  EXPECT_EQ(steps[10].kind, StepKind::kWheel);
  EXPECT_EQ(steps[10].x, 200);
  EXPECT_EQ(steps[10].y, 150);
  EXPECT_EQ(steps[10].notches, -3);
  EXPECT_EQ(steps[11].kind, StepKind::kDrag);
  // The script parts these numbers by blanks and a tab, and two blanks follow the word drag.
  EXPECT_EQ(steps[11].x, 60);
  EXPECT_EQ(steps[11].y, 70);
  EXPECT_EQ(steps[11].x2, 300);
  EXPECT_EQ(steps[11].y2, 400);
}

TEST(ReplayScript, RefusesAMalformedLineWithItsNumber) {
  // The expected line counts from 1 and includes empty lines: the click with one number follows
  // two of them and is reported at 3.
  struct Case {
    const char* script;
    int line;
    const char* what;
  } cases[] = {
      {"F1\nF11\n", 2, "unknown key"},
      {"Enter\nenter\n", 2, "names are exact"},
      {"x\n", 1, "a single character is typed, not named"},
      {"Enter Esc\n", 1, "two keys on one line"},
      {"type\n", 1, "type without a text"},
      {"type \n", 1, "type with only its blank"},
      {"\n\nclick 10\n", 3, "click with one number"},
      {"click 1 2 3\n", 1, "click with three numbers"},
      {"click -1 5\n", 1, "negative coordinate"},
      {"rclick a b\n", 1, "not numbers"},
      {"click 1 99999999\n", 1, "far off any screen"},
      {"shot\n", 1, "shot without a file"},
      {"# ok\nstate\n", 2, "state without a file"},
      {"wait now\n", 1, "wait with an argument"},
      {"Alt-6\n", 1, "not a key of the format"},
      {"F1\nstep 3", 2, "unknown step on a last line without a line break"},
      {"wheel 10 20\n", 1, "wheel without its notches"},
      {"wheel 10 20 0\n", 1, "no notches"},
      {"wheel 10 20 100\n", 1, "more notches than a step turns"},
      {"wheel 10 20 +2\n", 1, "a plus sign"},
      {"wheel 10 -20 2\n", 1, "a negative coordinate"},
      {"wheel 10 20 2 2\n", 1, "wheel with four numbers"},
      {"drag 1 2 3\n", 1, "drag with three numbers"},
      {"drag 1 2 3 4 5\n", 1, "drag with five numbers"},
      {"drag 1 2 3 x\n", 1, "drag with a word"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptStep> steps;
    ScriptError error;
    EXPECT_FALSE(ParseScript(c.script, steps, error)) << c.what;
    EXPECT_EQ(error.line, c.line) << c.what;
    EXPECT_FALSE(error.message.empty()) << c.what;
    // One bad line voids the whole script: in the first case F1 is a good key, yet no step may
    // remain once F11 is refused.
    EXPECT_TRUE(steps.empty()) << c.what;
  }
}

// The key word is split into character and scan code, and shift stands apart. F10 has no
// character, so 0 with scan code 68. Ctrl-Left is told by its own scan code, 115, with shift 0,
// but Shift-Down by shift 2.
TEST(ReplayKeys, NamesGiveBiosKeyWords) {
  struct Case {
    const char* name;
    uint8_t character, scan, shift;
  } cases[] = {
      {"F10", 0, 68, 0},        {"Ctrl-F1", 0, 94, 0},       {"Alt-F5", 0, 108, 0},
      {"Alt-A", 0, 30, 0},      {"Alt-Z", 0, 44, 0},         {"Alt-3", 0, 122, 0},
      {"Ctrl-Left", 0, 115, 0}, {"Ctrl-PgDn", 0, 118, 0},    {"Shift-Down", 0, 80, 2},
      {"Enter", 13, 28, 0},     {"Esc", 27, 1, 0},           {"Backspace", 8, 14, 0},
      {"Tab", 9, 15, 0},        {"Space", 32, 57, 0},        {"Ctrl-Y", 25, 21, 0},
      {"Del", 0, 83, 0},        {"Keypad-Plus", '+', 78, 0}, {"Keypad-Minus", '-', 74, 0},
  };
  for (const Case& c : cases) {
    KeyStroke key;
    ASSERT_TRUE(KeyByName(c.name, key)) << c.name;
    EXPECT_EQ(platform::KeyChar(key.word), c.character) << c.name;
    EXPECT_EQ(platform::KeyScan(key.word), c.scan) << c.name;
    EXPECT_EQ(key.shift, c.shift) << c.name;
  }
  // Here a listed name need only be accepted; its codes are checked only if it has a row above.
  for (const std::string& name : KeyNames()) {
    KeyStroke key;
    EXPECT_TRUE(KeyByName(name, key)) << name;
  }
}

}  // namespace
}  // namespace driver
