// The pure parts of the SDL window: turning a key event into the key word a PC
// BIOS gives, and the layout of the picture in the window. Nothing here needs
// SDL or a window, so tests check it directly; sdl_backend.cpp checks at
// compile time that the constants below are SDL's own.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// SDL scancodes (the USB HID keyboard usages) that the translation knows.
enum SdlScan : int {
  kSdlScanA = 4,   // ... kSdlScanZ = 29
  kSdlScan1 = 30,  // ... 9 = 38
  kSdlScan0 = 39,
  kSdlScanReturn = 40,
  kSdlScanEscape = 41,
  kSdlScanBackspace = 42,
  kSdlScanTab = 43,
  kSdlScanSpace = 44,
  kSdlScanMinus = 45,
  kSdlScanEquals = 46,
  kSdlScanLeftBracket = 47,
  kSdlScanRightBracket = 48,
  kSdlScanBackslash = 49,
  kSdlScanNonUsHash = 50,
  kSdlScanSemicolon = 51,
  kSdlScanApostrophe = 52,
  kSdlScanGrave = 53,
  kSdlScanComma = 54,
  kSdlScanPeriod = 55,
  kSdlScanSlash = 56,
  kSdlScanF1 = 58,  // ... F12 = 69
  kSdlScanF12 = 69,
  kSdlScanPrintScreen = 70,
  kSdlScanInsert = 73,
  kSdlScanHome = 74,
  kSdlScanPageUp = 75,
  kSdlScanDelete = 76,
  kSdlScanEnd = 77,
  kSdlScanPageDown = 78,
  kSdlScanRight = 79,
  kSdlScanLeft = 80,
  kSdlScanDown = 81,
  kSdlScanUp = 82,
  kSdlScanKpDivide = 84,
  kSdlScanKpMultiply = 85,
  kSdlScanKpMinus = 86,
  kSdlScanKpPlus = 87,
  kSdlScanKpEnter = 88,
  kSdlScanKp1 = 89,  // ... Kp9 = 97
  kSdlScanKp0 = 98,
  kSdlScanKpPeriod = 99,
  kSdlScanNonUsBackslash = 100,
  kSdlScanSysReq = 154,
};

// SDL modifier bits.
enum SdlMod : uint16_t {
  kSdlModLShift = 0x0001,
  kSdlModRShift = 0x0002,
  kSdlModLCtrl = 0x0040,
  kSdlModRCtrl = 0x0080,
  kSdlModLAlt = 0x0100,
  kSdlModRAlt = 0x0200,
  kSdlModNum = 0x1000,
  kSdlModCaps = 0x2000,
  kSdlModMode = 0x4000,  // AltGr on some systems
};

enum class KeyResult { kNone, kKey, kPrintScreen };

// Whether a key press waits for the text it types (SDL's text event, which
// follows it) before it becomes a key word: the keys of the typing block
// (letters, digits, symbols, Space) without Ctrl or left Alt. With right
// Alt they wait too: it may be AltGr, which types a character.
bool SdlKeyWaitsForText(int scancode, uint16_t mod);

// A key press (or an auto-repeat) as the BIOS reports it: character and scan
// code in word. text is the UTF-8 text the press typed on the keyboard's
// layout (one character; "" when none came, as after a dead key). For the keys
// that wait for their text:
//  - a printable ASCII character is typed as it stands, with the scan code of
//    the key that types it on the US layout (the scan code follows the
//    character, so "y" on a German layout is scan 21);
//  - any other character (a Cyrillic letter, "é", "ß") falls back to the
//    key's position on the US layout, as the formula language needs Latin
//    letters: on a Russian layout the С key types "c";
//  - no text types nothing (a dead key waiting for the next one);
//  - with right Alt a character other than the key's own is AltGr's, typed
//    as above; otherwise right Alt is Alt.
// With Ctrl or Alt held, digits, letters, symbols and function keys go by
// position, so Alt-1..Alt-5 and Alt-C work on every layout. The other keys
// (function, navigation, keypad, Enter, Esc, ...) go by position and ignore
// text. keycode is SDL's key symbol, used for keys SDL cannot place
// (scancode 0) and to tell AltGr from right Alt. Modifier keys alone and keys
// the PC keyboard lacks give kNone.
KeyResult TranslateSdlKey(int scancode, int32_t keycode, uint16_t mod, std::string_view text,
                          uint16_t& word);

// Text that came without a key press of its own (an input method, several
// characters at once): a key word for each printable ASCII character (its US
// key's scan code) and each Cyrillic letter (the Latin letter or symbol of its
// key on the standard Russian and Ukrainian layouts); other characters give
// none.
std::vector<uint16_t> TranslateSdlText(std::string_view text);

// The BIOS shift-state byte for SDL modifiers: bit 0 right Shift, bit 1 left
// Shift, bit 2 Ctrl, bit 3 Alt, bit 5 NumLock, bit 6 CapsLock.
uint8_t SdlShiftState(uint16_t mod);

// Where the picture goes in a window of out_w x out_h pixels: the 4:3 picture
// of a framebuffer fb_w wide, fb_w times the largest whole factor that fits
// across, and 3/4 of that high, centred. Smaller windows get the largest 4:3
// rectangle that fits.
struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
};
PictureRect PictureLayout(int fb_w, int fb_h, int out_w, int out_h);

// Framebuffer pixel under a window pixel (clamped to the framebuffer).
void WindowToFrame(const PictureRect& rect, int fb_w, int fb_h, int wx, int wy, int& fx, int& fy);

}  // namespace platform
