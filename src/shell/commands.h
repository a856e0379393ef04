// Command codes and the dispatcher. Every road into a command (a pull-down
// item, a function or Alt key, a toolbar button, a click into a screen zone)
// ends as one code handed to DispatchCommand.
#pragma once

#include <cstdint>

namespace shell {

// Scan codes of the Alt-letter shortcuts (the function keys and Alt-F1..F5,
// Alt-1..5 are in platform/input.h).
enum : uint8_t {
  kScanAltT = 20,
  kScanAltU = 22,
  kScanAltP = 25,
  kScanAltA = 30,
  kScanAltS = 31,
  kScanAltF = 33,
  kScanAltG = 34,
  kScanAltX = 45,
  kScanAltC = 46,
  kScanAltB = 48,
};

// The code of pull-down item (menu, row).
constexpr int ItemCode(int menu, int row) {
  return 150 + 10 * menu + row;
}

inline constexpr int kCodeAboutBox = 213;
inline constexpr int kToolbarButtons = 10;
// Commands of the toolbar buttons, top to bottom.
inline constexpr int kToolbarCodes[kToolbarButtons] = {62, 66, 22, 63, 64, 65, 186, 211, 210, 213};

// A key from a selection loop turned into a code: an extended key gives its
// scan code, Enter the code of row `row` of the pull-down under bar column
// `column`, Esc 0, any other character or zone code itself.
int KeyToCode(int column, int row, uint8_t character, uint8_t scan);

// The toolbar button (0..9) under screen row y, -1 when y is above the toolbar.
int ToolbarButtonAt(int y);

// Performs the command. A pull-down's window may still be the topmost window:
// wrapped commands close it (and restore the highlighted bar cell) before
// their handler runs, the slot and kind keys only close it, and the others
// start directly. Codes without a command do nothing.
void DispatchCommand(int code, int x, int y);

// Whether a handler is wired to the code (unbuilt commands have none yet).
bool CommandHasHandler(int code);

}  // namespace shell
