// Browser key events as the page's backend turns them into BIOS key words:
// the same words as the desktop window gives for the same keys and layouts.
#include "platform/web_keys.h"

#include <gtest/gtest.h>

#include "platform/input.h"

namespace platform {
namespace {

// Rows of browser key events go through TranslateWebKey, and the second test asks SdlScanOfWebCode
// about place names alone. A row gives the place (code), the text it types (key), the modifiers
// and the expected answer. The character and scan are compared only where the row expects kKey, so
// the zeros in the other rows are fillers. The last field labels a failure.
struct Case {
  const char* code;
  const char* key;
  bool shift, ctrl, alt, altgr;
  KeyResult result;
  uint8_t character, scan;
  const char* what;
};

TEST(WebKeys, WordsAsTheDesktopWindowGivesThem) {
  // The flags stand in the order shift, ctrl, alt, altgr. A Latin character decides its own scan:
  // "y" typed at KeyZ gives 21, as KeyY does. A Cyrillic letter falls back to the place, so KeyC
  // gives 'c' and 46. Ctrl-Y is 'Y' less 64: 89 - 64 = 25. With altgr set the typed '@' wins over
  // Ctrl and Alt.
  const Case cases[] = {
      {"KeyA", "a", false, false, false, false, KeyResult::kKey, 'a', 30, "a letter"},
      {"KeyA", "A", true, false, false, false, KeyResult::kKey, 'A', 30, "Shift"},
      {"KeyZ", "y", false, false, false, false, KeyResult::kKey, 'y', 21, "German: scan follows y"},
      {"KeyC", "с", false, false, false, false, KeyResult::kKey, 'c', 46, "Russian: US place"},
      {"Digit9", "(", true, false, false, false, KeyResult::kKey, '(', 10, "a shifted symbol"},
      {"Digit1", "1", false, false, true, false, KeyResult::kKey, 0, kScanAlt1, "Alt-1"},
      {"KeyX", "ч", false, false, true, false, KeyResult::kKey, 0, 45, "Alt-X on Russian"},
      {"KeyY", "y", false, true, false, false, KeyResult::kKey, 25, 21, "Ctrl-Y"},
      {"KeyQ", "@", false, true, true, true, KeyResult::kKey, '@', 3, "AltGr (Ctrl+Alt too)"},
      {"F5", "F5", false, false, false, false, KeyResult::kKey, 0, kScanF5, "F5"},
      {"F1", "F1", false, false, true, false, KeyResult::kKey, 0, kScanAltF1, "Alt-F1"},
      {"F1", "F1", false, true, false, false, KeyResult::kKey, 0, kScanCtrlF1, "Ctrl-F1"},
      {"ArrowLeft", "ArrowLeft", false, true, false, false, KeyResult::kKey, 0, kScanCtrlLeft,
       "Ctrl-Left"},
      {"Enter", "Enter", false, false, false, false, KeyResult::kKey, 13, kScanEnter, "Enter"},
      {"Escape", "Escape", false, false, false, false, KeyResult::kKey, 27, kScanEsc, "Esc"},
      {"Numpad7", "7", false, false, false, false, KeyResult::kKey, '7', 71, "keypad, NumLock"},
      {"Numpad7", "Home", false, false, false, false, KeyResult::kKey, 0, kScanHome,
       "keypad without NumLock"},
      {"BracketLeft", "Dead", false, false, false, false, KeyResult::kNone, 0, 0, "a dead key"},
      {"ShiftLeft", "Shift", true, false, false, false, KeyResult::kNone, 0, 0, "Shift alone"},
      {"PrintScreen", "PrintScreen", false, false, false, false, KeyResult::kPrintScreen, 0, 0,
       "Print-Screen"},
      {"", "+", false, false, false, false, KeyResult::kKey, '+', 13, "no place, ASCII"},
      {"", "é", false, false, false, false, KeyResult::kNone, 0, 0, "no place, not ASCII"},
      {"Lang1", "HangulMode", false, false, false, false, KeyResult::kNone, 0, 0, "unknown"},
  };
  for (const Case& c : cases) {
    // A fresh event for every row, so no modifier is carried over.
    WebKeyEvent e;
    e.code = c.code;
    e.key = c.key;
    e.shift = c.shift;
    e.ctrl = c.ctrl;
    e.alt = c.alt;
    e.altgr = c.altgr;
    uint16_t word = 0;
    EXPECT_EQ(TranslateWebKey(e, word), c.result) << c.what;
    if (c.result == KeyResult::kKey) {
      EXPECT_EQ(KeyChar(word), c.character) << c.what;
      EXPECT_EQ(KeyScan(word), c.scan) << c.what;
    }
  }
}

TEST(WebKeys, EveryPlaceOfTheUsKeyboardIsKnown) {
  // The first and last letters and digits stand for their runs.
  const char* codes[] = {
      "KeyA",      "KeyZ",         "Digit0",      "Digit9",        "Minus",
      "Equal",     "BracketRight", "Backslash",   "Semicolon",     "Quote",
      "Backquote", "Comma",        "Period",      "Slash",         "Space",
      "Tab",       "Backspace",    "F10",         "F12",           "Insert",
      "Delete",    "PageDown",     "NumpadEnter", "NumpadDecimal", "IntlBackslash"};
  // Zero is the answer for an unknown place, so a known one must differ from it.
  for (const char* code : codes) EXPECT_NE(SdlScanOfWebCode(code), 0) << code;
  // Near misses: a letter too many, a function key past F12, and a prefix with nothing behind it.
  // Matching by prefix alone would let them through.
  EXPECT_EQ(SdlScanOfWebCode("KeyAB"), 0);
  EXPECT_EQ(SdlScanOfWebCode("F13"), 0);
  EXPECT_EQ(SdlScanOfWebCode("Digit"), 0);
}

}  // namespace
}  // namespace platform
