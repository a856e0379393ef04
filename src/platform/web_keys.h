// The pure part of the browser backend: a browser key event (its `code`, the
// key's place, and its `key`, what the layout types) turned into the key
// event of the SDL window, so that the page types exactly as the desktop
// window does (sdl_keys.h). Needs no browser; tests check it directly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sdl_keys.h"

namespace platform {

struct WebKeyEvent {
  std::string_view code;  // "KeyA", "Digit1", "F5", "ArrowLeft", ...
  std::string_view key;   // "a", "ф", "@", "Dead", "Enter", "AltGraph", ...
  // num: NumLock where known; a keypad key's value tells it too.
  bool shift = false, ctrl = false, alt = false, caps = false, num = false;
  // AltGr is held (a "AltGraph" key went down and has not come up): the
  // browser then also reports Ctrl and Alt on some systems; they are not the
  // user's Ctrl and Alt.
  bool altgr = false;
};

struct SdlKeyOfWeb {
  int scancode = 0;     // 0 when the place is unknown
  int32_t keycode = 0;  // the typed ASCII character for an unknown place, else 0
  uint16_t mod = 0;
  std::string text;  // the one character the key types, "" for none
};

// The SDL scancode (USB usage) of a browser key code; 0 for none.
int SdlScanOfWebCode(std::string_view code);
SdlKeyOfWeb SdlKeyOf(const WebKeyEvent& e);
// The BIOS key word of a browser key press, as the SDL window gives it.
KeyResult TranslateWebKey(const WebKeyEvent& e, uint16_t& word);

}  // namespace platform
