// Keyboard, mouse and time, as a PC BIOS and mouse driver report them.
//
// Keys: a key word with the character code in the low byte and the scan code
// in the high byte; character 0 marks an extended key (F1..F10, arrows, ...).
// The SDL window types the characters of the keyboard's layout (sdl_keys.h).
//
// The events come from a backend (the SDL window or the headless queue). The
// only places that wait are WaitForInput and Delay; everything else polls.
#pragma once

#include <cstdint>

namespace platform {

// Scan codes the program uses (high byte of the key word).
enum Scan : uint8_t {
  kScanEsc = 1,
  kScanBackspace = 14,
  kScanTab = 15,
  kScanEnter = 28,
  kScanSpace = 57,
  kScanF1 = 59,
  kScanF2 = 60,
  kScanF3 = 61,
  kScanF4 = 62,
  kScanF5 = 63,
  kScanF6 = 64,
  kScanF7 = 65,
  kScanF8 = 66,
  kScanF9 = 67,
  kScanF10 = 68,
  kScanHome = 71,
  kScanUp = 72,
  kScanPgUp = 73,
  kScanLeft = 75,
  kScanRight = 77,
  kScanEnd = 79,
  kScanDown = 80,
  kScanPgDn = 81,
  kScanIns = 82,
  kScanDel = 83,
  kScanShiftF1 = 84,
  kScanCtrlF1 = 94,
  kScanAltF1 = 104,
  kScanAltF2 = 105,
  kScanAltF3 = 106,
  kScanAltF4 = 107,
  kScanAltF5 = 108,
  kScanCtrlLeft = 115,
  kScanCtrlRight = 116,
  kScanCtrlEnd = 117,
  kScanCtrlPgDn = 118,
  kScanCtrlHome = 119,
  kScanAlt1 = 120,
  kScanAlt2 = 121,
  kScanAlt3 = 122,
  kScanAlt4 = 123,
  kScanAlt5 = 124,
  kScanCtrlPgUp = 132,
};
// Alt-letters arrive as character 0 with the letter key's scan code
// (Alt-A 30, Alt-C 46, Alt-U 22, ...): see ScanOfLetter.
uint8_t ScanOfLetter(char upper_letter);
// Scan code of the key that types this code page 1125 character: the US
// layout for ASCII (Shift for upper case and the shifted symbols), the Russian
// standard layout for the Cyrillic letters; 0 when no key types it.
uint8_t ScanOfChar(uint8_t character);

inline uint16_t KeyWord(uint8_t character, uint8_t scan) {
  return uint16_t(character | (scan << 8));
}
inline uint8_t KeyChar(uint16_t word) {
  return uint8_t(word & 0xFF);
}
inline uint8_t KeyScan(uint16_t word) {
  return uint8_t(word >> 8);
}

// --- Keyboard (BIOS services) -----------------------------------------------
// These look at what the backend has already delivered: a loop that polls
// calls PumpEvents (or WaitForInput) to let new events in.
bool KeyAvailable();   // a key word is in the type-ahead buffer
uint16_t ReadKey();    // takes the next key word; 0 when none (never waits)
void FlushKeyboard();  // empties the type-ahead buffer
// Empties the type-ahead buffer of the keys that came in while the program
// was busy: those let in by PumpEvents, the poll of a long computation, since
// the last WaitForInput. Keys that came in while it waited (all the keys of a
// burst that reached the window at once, typed fast or pasted) stay, in order.
void DropKeysTypedWhileBusy();
// Shift-state byte: bit 0 right Shift, bit 1 left Shift, bit 2 Ctrl, bit 3 Alt.
uint8_t ShiftState();

// --- Mouse (driver services) ------------------------------------------------
bool MouseReset();  // detects the mouse; true when present (always here)
bool MousePresent();
// The pointer is visible while the show count is >= 0. MouseReset sets it to
// -1; MouseShow raises it but never above 0, MouseHide lowers it, so two hides
// need two shows, as with the classic driver.
void MouseShow();
void MouseHide();
bool MouseVisible();
// Button presses since the last query of that button: count and position of the last press.
// button 0 left, 1 right. Querying clears the count.
int MousePresses(int button, int& x, int& y);
void MouseClearPresses();
// Button state: bit 0 left held, bit 1 right held; x, y receive the pointer position.
int MouseButtons(int& x, int& y);
// Wheel notches since the last query, positive turned away from the user;
// x, y receive the pointer's position at the last notch. Querying clears them.
int MouseWheel(int& x, int& y);
// While tracking is on, the pointer's moves and the buttons' releases count
// as events: WaitForInput returns on them, and TakeMouseChange tells of them.
// Off, they only update the position and the button state, as before.
void TrackMouse(bool on);
// True once per batch of moves and releases since the last call (while tracked).
bool TakeMouseChange();

// --- Print-Screen -------------------------------------------------------------
// True once per press of the Print-Screen key (its own event, never a key word).
bool TakePrintScreen();

// --- Window close -------------------------------------------------------------
// Set when the user closes the window (or the process is asked to end); stays
// set until taken back. The program treats it as the command to leave: modal
// loops see Esc while it is set.
bool QuitRequested();
// Takes the request back: the program stays (its end could not save the
// desktop), and the next request is a new one.
void ClearQuitRequest();

// --- Waiting and time -------------------------------------------------------
// Shows the framebuffer and blocks until at least one event (key, button,
// wheel, Print-Screen, quit; a tracked move or release) is pending. The one blocking point of the
// program.
void WaitForInput();
// Shows the framebuffer and lets pending window events in without waiting;
// the keys it lets in count as typed while the program was busy.
void PumpEvents();
// Waits ms milliseconds (the headless backend does not sleep).
void Delay(int ms);
// Milliseconds of the backend's clock (virtual in the headless backend).
uint32_t TicksMs();

}  // namespace platform
