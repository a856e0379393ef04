// The replay script: one step a line, checked as a whole before anything runs.
//
//   F1 ... Enter ...     a key by its name (KeyByName)
//   type TEXT            types TEXT (UTF-8), one character after another
//   click X Y            left button pressed and released at screen pixel X, Y
//   rclick X Y           the same with the right button
//   wheel X Y N          the wheel turned N notches (-99..99, not 0; positive away
//                        from the user) with the pointer at X, Y
//   drag X1 Y1 X2 Y2     left button pressed at X1, Y1, moved to X2, Y2, let go there
//   shot FILE.png        the screen as a PNG
//   texts FILE           the texts drawn since the previous texts step (or the start)
//   state FILE.json      the state dump
//   wait                 waits until the program waits for input
//   # comment            ignored, as are blank lines
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace driver {

// A key as the program receives it: the key word, the shift state held while it
// is read, or the Print-Screen key (an event of its own).
struct KeyStroke {
  uint16_t word = 0;
  uint8_t shift = 0;
  bool print_screen = false;
};

// The key of a replay name ("F1", "Ctrl-PgUp", "Alt-X", "Shift-Left", "Enter", ...);
// false for an unknown name. Names are compared exactly.
bool KeyByName(std::string_view name, KeyStroke& key);
// Every key name, in the order of the documentation.
std::vector<std::string> KeyNames();

enum class StepKind {
  kKey,
  kType,
  kClick,
  kRightClick,
  kWheel,
  kDrag,
  kShot,
  kTexts,
  kState,
  kWait
};

// The largest count of notches of one wheel step.
inline constexpr int kMaxWheelStep = 99;

struct ScriptStep {
  StepKind kind = StepKind::kWait;
  int line = 0;        // 1-based line of the script
  KeyStroke key;       // kKey
  std::string text;    // kKey: the name; kType: the text (UTF-8); kShot, kTexts, kState: the file
  int x = 0, y = 0;    // kClick, kRightClick, kWheel; kDrag: where it starts
  int x2 = 0, y2 = 0;  // kDrag: where it ends
  int notches = 0;     // kWheel
};

struct ScriptError {
  int line = 0;
  std::string message;
};

// Parses a whole script. On the first malformed line returns false with its
// line number and what is wrong; steps then holds nothing.
bool ParseScript(std::string_view script, std::vector<ScriptStep>& steps, ScriptError& error);

}  // namespace driver
