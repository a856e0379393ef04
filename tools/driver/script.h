// The replay script: one step a line, checked as a whole before anything runs.
//
//   F1 ... Enter ...     a key by its name (KeyByName)
//   type TEXT            types TEXT (UTF-8), one character after another
//   click X Y            left button pressed and released at screen pixel X, Y
//   rclick X Y           the same with the right button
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

enum class StepKind { kKey, kType, kClick, kRightClick, kShot, kTexts, kState, kWait };

struct ScriptStep {
  StepKind kind = StepKind::kWait;
  int line = 0;      // 1-based line of the script
  KeyStroke key;     // kKey
  std::string text;  // kKey: the name; kType: the text (UTF-8); kShot, kTexts, kState: the file
  int x = 0, y = 0;  // kClick, kRightClick
};

struct ScriptError {
  int line = 0;
  std::string message;
};

// Parses a whole script. On the first malformed line returns false with its
// line number and what is wrong; steps then holds nothing.
bool ParseScript(std::string_view script, std::vector<ScriptStep>& steps, ScriptError& error);

}  // namespace driver
