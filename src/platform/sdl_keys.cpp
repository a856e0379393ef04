// Key words of the PC BIOS (scan code set 1, enhanced keyboard) for SDL key
// events, and the picture layout of the window. Alt is looked at before Ctrl,
// Ctrl before Shift, as the BIOS did.
#include "platform/sdl_keys.h"

#include <algorithm>

#include "platform/codepage.h"
#include "platform/input.h"

namespace platform {
namespace {

struct Mods {
  bool shift, ctrl, alt, caps, num;
};

Mods ModsOf(uint16_t mod) {
  return Mods{(mod & (kSdlModLShift | kSdlModRShift)) != 0,
              (mod & (kSdlModLCtrl | kSdlModRCtrl)) != 0, (mod & (kSdlModLAlt | kSdlModRAlt)) != 0,
              (mod & kSdlModCaps) != 0, (mod & kSdlModNum) != 0};
}

// A key of the main block that types a symbol. ctrl_char/alt_scan 0xFF: the
// combination gives nothing.
struct SymbolKey {
  int sdl;
  char plain, shifted;
  uint8_t scan;
  uint8_t ctrl_char, ctrl_scan;
  uint8_t alt_scan;
};
constexpr uint8_t kNo = 0xFF;
constexpr SymbolKey kSymbols[] = {
    {kSdlScan1 + 0, '1', '!', 2, kNo, kNo, 120},
    {kSdlScan1 + 1, '2', '@', 3, 0, 3, 121},  // Ctrl-2 is NUL
    {kSdlScan1 + 2, '3', '#', 4, kNo, kNo, 122},
    {kSdlScan1 + 3, '4', '$', 5, kNo, kNo, 123},
    {kSdlScan1 + 4, '5', '%', 6, kNo, kNo, 124},
    {kSdlScan1 + 5, '6', '^', 7, 30, 7, 125},
    {kSdlScan1 + 6, '7', '&', 8, kNo, kNo, 126},
    {kSdlScan1 + 7, '8', '*', 9, kNo, kNo, 127},
    {kSdlScan1 + 8, '9', '(', 10, kNo, kNo, 128},
    {kSdlScan0, '0', ')', 11, kNo, kNo, 129},
    {kSdlScanMinus, '-', '_', 12, 31, 12, 130},
    {kSdlScanEquals, '=', '+', 13, kNo, kNo, 131},
    {kSdlScanLeftBracket, '[', '{', 26, 27, 26, 26},
    {kSdlScanRightBracket, ']', '}', 27, 29, 27, 27},
    {kSdlScanBackslash, '\\', '|', 43, 28, 43, 43},
    {kSdlScanNonUsHash, '\\', '|', 43, 28, 43, 43},
    {kSdlScanNonUsBackslash, '\\', '|', 86, 28, 86, 86},
    {kSdlScanSemicolon, ';', ':', 39, kNo, kNo, 39},
    {kSdlScanApostrophe, '\'', '"', 40, kNo, kNo, 40},
    {kSdlScanGrave, '`', '~', 41, kNo, kNo, 41},
    {kSdlScanComma, ',', '<', 51, kNo, kNo, 51},
    {kSdlScanPeriod, '.', '>', 52, kNo, kNo, 52},
    {kSdlScanSlash, '/', '?', 53, kNo, kNo, 53},
};

// The grey navigation block: scan codes plain (and with Shift), with Ctrl, with Alt.
struct NavKey {
  int sdl;
  uint8_t plain, ctrl, alt;
};
constexpr NavKey kNavKeys[] = {
    {kSdlScanInsert, 82, 146, 162}, {kSdlScanHome, 71, 119, 151}, {kSdlScanPageUp, 73, 132, 153},
    {kSdlScanDelete, 83, 147, 163}, {kSdlScanEnd, 79, 117, 159},  {kSdlScanPageDown, 81, 118, 161},
    {kSdlScanRight, 77, 116, 157},  {kSdlScanLeft, 75, 115, 155}, {kSdlScanDown, 80, 145, 160},
    {kSdlScanUp, 72, 141, 152},
};

// Keypad digits 1..9, 0 and the point: the digit's key scan code and the
// navigation key it is without NumLock (0: none, the middle key).
struct PadKey {
  char digit;
  uint8_t scan;
  int nav_sdl;
};
constexpr PadKey kPadKeys[] = {
    {'1', 79, kSdlScanEnd},
    {'2', 80, kSdlScanDown},
    {'3', 81, kSdlScanPageDown},
    {'4', 75, kSdlScanLeft},
    {'5', 76, 0},
    {'6', 77, kSdlScanRight},
    {'7', 71, kSdlScanHome},
    {'8', 72, kSdlScanUp},
    {'9', 73, kSdlScanPageUp},
    {'0', 82, kSdlScanInsert},
    {'.', 83, kSdlScanDelete},
};

KeyResult Key(uint8_t character, uint8_t scan, uint16_t& word) {
  word = KeyWord(character, scan);
  return KeyResult::kKey;
}

KeyResult Nav(int sdl, const Mods& m, uint16_t& word) {
  for (const NavKey& k : kNavKeys) {
    if (k.sdl != sdl) continue;
    return Key(0, m.alt ? k.alt : m.ctrl ? k.ctrl : k.plain, word);
  }
  return KeyResult::kNone;
}

bool IsLetterKey(int sc) {
  return sc >= kSdlScanA && sc < kSdlScanA + 26;
}

const SymbolKey* SymbolKeyOf(int sc) {
  for (const SymbolKey& k : kSymbols)
    if (k.sdl == sc) return &k;
  return nullptr;
}

bool IsTypingKey(int sc) {
  return IsLetterKey(sc) || SymbolKeyOf(sc) != nullptr || sc == kSdlScanSpace;
}

// The code points of UTF-8 text (a malformed byte counts as U+FFFD).
std::vector<char32_t> CodePoints(std::string_view text) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    const int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + size_t(n) > text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t c = n == 1 ? b : char32_t(b & (0x7F >> n));
    bool ok = true;
    for (int k = 1; k < n; ++k) {
      const unsigned char t = static_cast<unsigned char>(text[i + size_t(k)]);
      ok = ok && (t >> 6) == 2;
      c = c << 6 | (t & 0x3F);
    }
    out.push_back(ok ? c : 0xFFFD);
    i += ok ? size_t(n) : 1;
  }
  return out;
}

bool PrintableAscii(char32_t c) {
  return c >= 0x20 && c < 0x7F;
}

// The character typed as it stands, its scan code that of its US key.
KeyResult Typed(char32_t c, uint16_t& word) {
  return Key(uint8_t(c), ScanOfChar(uint8_t(c)), word);
}

// The Cyrillic letter's key as the US layout labels it: the letter (in the
// letter's case) or the symbol (shifted for a capital); 0 for none.
uint16_t LatinOfCyrillic(char32_t c) {
  if (c < 0x400 || c > 0x4FF) return 0;
  char utf8[3] = {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F)), 0};
  const std::string cp = ToCp1125(utf8);
  if (cp.size() != 1 || uint8_t(cp[0]) < 0x80) return 0;
  const uint8_t byte = uint8_t(cp[0]);
  const uint8_t scan = ScanOfChar(byte);
  if (scan == 0) return 0;
  // Capitals: 0x80..0x9F and the even codes of 0xF0..0xF9.
  const bool capital = byte <= 0x9F || (byte >= 0xF0 && byte % 2 == 0);
  for (char l = 'A'; l <= 'Z'; ++l) {
    if (ScanOfLetter(l) == scan) return KeyWord(uint8_t(capital ? l : l - 'A' + 'a'), scan);
  }
  for (const SymbolKey& k : kSymbols) {
    if (k.scan == scan) return KeyWord(uint8_t(capital ? k.shifted : k.plain), scan);
  }
  return 0;
}

KeyResult ByPosition(int sc, int32_t keycode, const Mods& m, uint16_t& word);

}  // namespace

bool SdlKeyWaitsForText(int scancode, uint16_t mod) {
  const Mods m = ModsOf(mod);
  if (m.ctrl || (mod & kSdlModLAlt)) return false;
  return IsTypingKey(scancode);
}

KeyResult TranslateSdlKey(int scancode, int32_t keycode, uint16_t mod, std::string_view text,
                          uint16_t& word) {
  word = 0;
  const Mods m = ModsOf(mod);
  const int sc = scancode;
  if (SdlKeyWaitsForText(sc, mod)) {
    const std::vector<char32_t> typed = CodePoints(text);
    const char32_t c = typed.size() == 1 ? typed[0] : 0;
    if (mod & kSdlModRAlt) {
      // AltGr types a character that the key alone does not.
      const char32_t own =
          keycode >= 'A' && keycode <= 'Z' ? char32_t(keycode - 'A' + 'a') : char32_t(keycode);
      const char32_t lower = c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
      if (PrintableAscii(c) && lower != own) return Typed(c, word);
      return ByPosition(sc, keycode, m, word);  // right Alt as Alt
    }
    if (typed.empty()) return KeyResult::kNone;  // a dead key
    if (PrintableAscii(c)) return Typed(c, word);
    return ByPosition(sc, keycode, m, word);  // no character of the formula language
  }
  return ByPosition(sc, keycode, m, word);
}

std::vector<uint16_t> TranslateSdlText(std::string_view text) {
  std::vector<uint16_t> words;
  for (char32_t c : CodePoints(text)) {
    uint16_t word = 0;
    if (PrintableAscii(c)) {
      Typed(c, word);
    } else {
      word = LatinOfCyrillic(c);
    }
    if (word != 0) words.push_back(word);
  }
  return words;
}

namespace {

// The key by its position on the US layout, with the modifiers as the BIOS
// applied them.
KeyResult ByPosition(int sc, int32_t keycode, const Mods& m, uint16_t& word) {
  if (sc == kSdlScanPrintScreen || sc == kSdlScanSysReq) return KeyResult::kPrintScreen;

  if (IsLetterKey(sc)) {
    const char upper = char('A' + (sc - kSdlScanA));
    const uint8_t scan = ScanOfLetter(upper);
    if (m.alt) return Key(0, scan, word);
    if (m.ctrl) return Key(uint8_t(upper - 'A' + 1), scan, word);
    const bool capital = m.shift != m.caps;
    return Key(uint8_t(capital ? upper : upper - 'A' + 'a'), scan, word);
  }

  for (const SymbolKey& k : kSymbols) {
    if (k.sdl != sc) continue;
    if (m.alt) return Key(0, k.alt_scan, word);
    if (m.ctrl) {
      if (k.ctrl_char == kNo) return KeyResult::kNone;
      return Key(k.ctrl_char, k.ctrl_scan, word);
    }
    return Key(uint8_t(m.shift ? k.shifted : k.plain), k.scan, word);
  }

  if (sc >= kSdlScanF1 && sc < kSdlScanF1 + 10) {
    const int i = sc - kSdlScanF1;
    const int base = m.alt ? kScanAltF1 : m.ctrl ? kScanCtrlF1 : m.shift ? kScanShiftF1 : kScanF1;
    return Key(0, uint8_t(base + i), word);
  }
  if (sc == kSdlScanF1 + 10 || sc == kSdlScanF12) {
    const int i = sc - (kSdlScanF1 + 10);
    const int base = m.alt ? 139 : m.ctrl ? 137 : m.shift ? 135 : 133;
    return Key(0, uint8_t(base + i), word);
  }

  switch (sc) {
    case kSdlScanSpace:
      return Key(' ', kScanSpace, word);
    case kSdlScanReturn:
    case kSdlScanKpEnter:
      if (m.alt) return Key(0, kScanEnter, word);
      return Key(m.ctrl ? 10 : 13, kScanEnter, word);
    case kSdlScanEscape:
      return Key(m.alt ? 0 : 27, kScanEsc, word);
    case kSdlScanBackspace:
      if (m.alt) return Key(0, kScanBackspace, word);
      return Key(m.ctrl ? 127 : 8, kScanBackspace, word);
    case kSdlScanTab:
      if (m.alt) return Key(0, 165, word);
      if (m.ctrl) return Key(0, 148, word);
      return Key(m.shift ? 0 : 9, kScanTab, word);
    case kSdlScanKpDivide:
      if (m.alt) return Key(0, 164, word);
      if (m.ctrl) return Key(0, 149, word);
      return Key('/', 53, word);
    case kSdlScanKpMultiply:
      if (m.alt) return Key(0, 55, word);
      if (m.ctrl) return Key(0, 150, word);
      return Key('*', 55, word);
    case kSdlScanKpMinus:
      if (m.alt) return Key(0, 74, word);
      if (m.ctrl) return Key(0, 142, word);
      return Key('-', 74, word);
    case kSdlScanKpPlus:
      if (m.alt) return Key(0, 78, word);
      if (m.ctrl) return Key(0, 144, word);
      return Key('+', 78, word);
    default:
      break;
  }

  if (sc >= kSdlScanKp1 && sc <= kSdlScanKpPeriod) {
    const PadKey& k = kPadKeys[sc - kSdlScanKp1];
    // Alt with keypad digits entered character codes; the program never used it.
    if (m.alt) return KeyResult::kNone;
    if (m.num && !m.shift && !m.ctrl) return Key(uint8_t(k.digit), k.scan, word);
    if (k.nav_sdl == 0) return KeyResult::kNone;
    return Nav(k.nav_sdl, m, word);
  }

  if (KeyResult r = Nav(sc, m, word); r != KeyResult::kNone) return r;

  // A key SDL could not place that still names a character.
  if (sc == 0 && keycode >= 32 && keycode < 127) {
    return Key(uint8_t(keycode), ScanOfChar(uint8_t(keycode)), word);
  }
  return KeyResult::kNone;
}

}  // namespace

uint8_t SdlShiftState(uint16_t mod) {
  uint8_t s = 0;
  if (mod & kSdlModRShift) s |= 0x01;
  if (mod & kSdlModLShift) s |= 0x02;
  if (mod & (kSdlModLCtrl | kSdlModRCtrl)) s |= 0x04;
  if (mod & (kSdlModLAlt | kSdlModRAlt)) s |= 0x08;
  if (mod & kSdlModNum) s |= 0x20;
  if (mod & kSdlModCaps) s |= 0x40;
  return s;
}

PictureRect PictureLayout(int fb_w, int fb_h, int out_w, int out_h) {
  PictureRect r;
  if (fb_w <= 0 || fb_h <= 0 || out_w <= 0 || out_h <= 0) return r;
  // The 4:3 picture is fb_w wide and fb_w*3/4 high at factor 1.
  const int pic_h = fb_w * 3 / 4;
  const int factor = std::min(out_w / fb_w, out_h / pic_h);
  if (factor >= 1) {
    r.w = fb_w * factor;
    r.h = pic_h * factor;
  } else if (out_w * 3 <= out_h * 4) {
    r.w = out_w;
    r.h = std::max(out_w * 3 / 4, 1);
  } else {
    r.h = out_h;
    r.w = std::max(out_h * 4 / 3, 1);
  }
  r.x = (out_w - r.w) / 2;
  r.y = (out_h - r.h) / 2;
  return r;
}

void WindowToFrame(const PictureRect& rect, int fb_w, int fb_h, int wx, int wy, int& fx, int& fy) {
  fx = fy = 0;
  if (rect.w <= 0 || rect.h <= 0 || fb_w <= 0 || fb_h <= 0) return;
  const long long dx = (long long)(wx - rect.x) * fb_w;
  const long long dy = (long long)(wy - rect.y) * fb_h;
  fx = std::clamp(int(dx >= 0 ? dx / rect.w : -1), 0, fb_w - 1);
  fy = std::clamp(int(dy >= 0 ? dy / rect.h : -1), 0, fb_h - 1);
}

}  // namespace platform
