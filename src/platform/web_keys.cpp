/*
 * Turns a browser key event into a key word in one pass: SdlScanOfWebCode maps the key's place to
 * a scancode, SdlKeyOf adds the typed character and the modifier bits, and TranslateWebKey hands
 * the result to TranslateSdlKey. Nothing is remembered between calls, so held modifiers must
 * arrive in the event itself.
 */
#include "platform/web_keys.h"

namespace platform {
namespace {

struct CodeScan {
  std::string_view code;
  int scan;
};
// Codes that the prefix rules in SdlScanOfWebCode do not cover. F11 and F12 stand here because the
// "F" rule takes a single digit, Numpad0 because the keypad rule starts at 1.
constexpr CodeScan kCodes[] = {
    {"Enter", kSdlScanReturn},
    {"Escape", kSdlScanEscape},
    {"Backspace", kSdlScanBackspace},
    {"Tab", kSdlScanTab},
    {"Space", kSdlScanSpace},
    {"Minus", kSdlScanMinus},
    {"Equal", kSdlScanEquals},
    {"BracketLeft", kSdlScanLeftBracket},
    {"BracketRight", kSdlScanRightBracket},
    {"Backslash", kSdlScanBackslash},
    {"Semicolon", kSdlScanSemicolon},
    {"Quote", kSdlScanApostrophe},
    {"Backquote", kSdlScanGrave},
    {"Comma", kSdlScanComma},
    {"Period", kSdlScanPeriod},
    {"Slash", kSdlScanSlash},
    {"IntlBackslash", kSdlScanNonUsBackslash},
    {"F11", kSdlScanF1 + 10},
    {"F12", kSdlScanF12},
    {"PrintScreen", kSdlScanPrintScreen},
    {"Insert", kSdlScanInsert},
    {"Home", kSdlScanHome},
    {"PageUp", kSdlScanPageUp},
    {"Delete", kSdlScanDelete},
    {"End", kSdlScanEnd},
    {"PageDown", kSdlScanPageDown},
    {"ArrowRight", kSdlScanRight},
    {"ArrowLeft", kSdlScanLeft},
    {"ArrowDown", kSdlScanDown},
    {"ArrowUp", kSdlScanUp},
    {"NumpadDivide", kSdlScanKpDivide},
    {"NumpadMultiply", kSdlScanKpMultiply},
    {"NumpadSubtract", kSdlScanKpMinus},
    {"NumpadAdd", kSdlScanKpPlus},
    {"NumpadEnter", kSdlScanKpEnter},
    {"Numpad0", kSdlScanKp0},
    {"NumpadDecimal", kSdlScanKpPeriod},
};

// Number of code points of UTF-8 text.
size_t CodePointCount(std::string_view s) {
  size_t n = 0;
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "ф" is two bytes but counts
  // 1, "Dead" counts 4.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

int SdlScanOfWebCode(std::string_view code) {
  // Gives what follows the prefix, or an empty view on a mismatch; the size tests below reject
  // both that and a bare prefix.
  auto tail = [&](std::string_view prefix) -> std::string_view {
    return code.substr(0, prefix.size()) == prefix ? code.substr(prefix.size())
                                                   : std::string_view();
  };
  if (std::string_view l = tail("Key"); l.size() == 1 && l[0] >= 'A' && l[0] <= 'Z') {
    return kSdlScanA + (l[0] - 'A');
  }
  if (std::string_view d = tail("Digit"); d.size() == 1 && d[0] >= '0' && d[0] <= '9') {
    // 0 is handled apart because its scancode comes after 9, not before 1: "Digit3" gives
    // kSdlScan1 + 2.
    return d[0] == '0' ? kSdlScan0 : kSdlScan1 + (d[0] - '1');
  }
  if (std::string_view d = tail("Numpad"); d.size() == 1 && d[0] >= '1' && d[0] <= '9') {
    return kSdlScanKp1 + (d[0] - '1');
  }
  if (std::string_view f = tail("F"); f.size() == 1 && f[0] >= '1' && f[0] <= '9') {
    return kSdlScanF1 + (f[0] - '1');
  }
  if (code == "F10") return kSdlScanF1 + 9;
  for (const CodeScan& c : kCodes)
    if (c.code == code) return c.scan;
  return 0;
}

SdlKeyOfWeb SdlKeyOf(const WebKeyEvent& e) {
  SdlKeyOfWeb k;
  k.scancode = SdlScanOfWebCode(e.code);
  // A key value of one character is what the layout types; longer values
  // name keys ("Enter", "Dead", "Unidentified").
  if (CodePointCount(e.key) == 1) k.text = std::string(e.key);
  // Only a place without a scancode gets a keycode, and only for printable ASCII; "ф" is two bytes
  // and leaves it 0.
  if (k.scancode == 0 && k.text.size() == 1 && k.text[0] >= 32 && k.text[0] < 127) {
    k.keycode = static_cast<unsigned char>(k.text[0]);
  }
  if (e.shift) k.mod |= kSdlModLShift;
  if (e.caps) k.mod |= kSdlModCaps;
  // The browser says NumLock by what a keypad key types: a digit or the point.
  const bool keypad = e.code.substr(0, 6) == "Numpad";
  // A keypad key that gives "Home" has more than one character, so its text is empty and it does
  // not count as a digit.
  const bool keypad_digit =
      keypad && k.text.size() == 1 && ((k.text[0] >= '0' && k.text[0] <= '9') || k.text[0] == '.');
  if (e.num || keypad_digit) k.mod |= kSdlModNum;
  if (e.altgr) {
    // AltGr types the character the layout gives; its own key character is
    // not known here, so any printable one counts as AltGr's.
    k.mod |= kSdlModRAlt;
  } else {
    if (e.ctrl) k.mod |= kSdlModLCtrl;
    if (e.alt) k.mod |= kSdlModLAlt;
  }
  return k;
}

KeyResult TranslateWebKey(const WebKeyEvent& e, uint16_t& word) {
  const SdlKeyOfWeb k = SdlKeyOf(e);
  // The character goes along only where this test asks for it; otherwise the translator gets an
  // empty text.
  const bool with_text = SdlKeyWaitsForText(k.scancode, k.mod);
  return TranslateSdlKey(k.scancode, k.keycode, k.mod, with_text ? k.text : "", word);
}

}  // namespace platform
