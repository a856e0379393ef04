// The pure parts of the SDL window: turning a key event into the key word a PC
// BIOS gives, and the layout of the picture in the window. Nothing here needs
// SDL or a window, so tests check it directly; sdl_backend.cpp checks at
// compile time that the constants below are SDL's own.
#pragma once

#include <cstdint>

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
};

enum class KeyResult { kNone, kKey, kPrintScreen };

// A key press (or an auto-repeat) as the BIOS reports it: character and scan
// code in word. Letters and symbols come from the key's position (scancode) on
// the US layout, whatever layout the keycode reflects; the keycode is used only
// for keys SDL cannot place (scancode 0) that carry a printable ASCII keycode.
// Modifier keys alone and keys the PC keyboard lacks give kNone.
KeyResult TranslateSdlKey(int scancode, int32_t keycode, uint16_t mod, uint16_t& word);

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
