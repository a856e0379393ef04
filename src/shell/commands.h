// The command table and the dispatcher. Every road into a command (a pull-down
// item, a function or Alt key, a toolbar button, a click into a screen zone)
// ends as one code handed to DispatchCommand. Each command is one row of the
// table: the menus, their availability, the menu-bar exit keys and the
// dispatch are all read from it, so adding a command is a row and a handler.
#pragma once

#include <cstdint>
#include <span>

#include "objects/selection.h"
#include "ui/messages.h"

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
  kScanAltBackspace = 14,  // the Backspace key's, with the character 0 that Alt gives
};

// The code of pull-down item (menu, row).
constexpr int ItemCode(int menu, int row) {
  return 150 + 10 * menu + row;
}

// The toolbar's buttons, top to bottom; each is the button of one row.
inline constexpr int kToolbarButtons = 10;

// Codes of the commands that explore the picture from the menu bar: the
// wheel, the zoom keys and going back to the window before.
enum : int {
  kCodeWheelZoom = 240,
  kCodeZoomIn = 241,
  kCodeZoomOut = 242,
  kCodePreviousWindow = 243,
};

// How a command starts when it is dispatched.
enum class Start : uint8_t {
  kDirect,    // at once; closes the pull-down itself where it needs the screen
  kWrapped,   // the pull-down's window is closed and the bar cell restored first
  kCloseTop,  // only the topmost window is closed first (slot and kind keys)
};

// One command. A pull-down item's code is ItemCode(menu, row); a command
// without an item has the code of its key or zone. key and zone are further
// codes that start the same command (0: none). No two rows share a code.
// `character` is a character typed on the menu bar that starts it (0: none;
// the wheel arrives as the character ui::kCharWheel).
//
// The rule `available` says whether the command may run now, by whichever
// road it comes: an unavailable menu item cannot be chosen, and a key, zone
// or toolbar button of an unavailable command runs `unavailable` in place of
// the handler (nullptr: nothing happens).
struct CommandRow {
  int code;
  int8_t menu, row;  // pull-down position, -1 for none
  int8_t button;     // toolbar button 0..9, -1 for none
  uint8_t key;       // scan code of a function or Alt key
  uint8_t zone;      // zone code of a click on the main screen
  ui::MsgId text;    // the item's catalogue text (kCount without an item)
  // The text the item shows with the selection s, for items that name the
  // kind of new objects or the object in the current slot; nullptr: `text`.
  ui::MsgId (*text_now)(const objects::SelectionState& s);
  bool (*available)(const objects::SelectionState&);
  void (*unavailable)(int x, int y);
  Start start;
  void (*run)(int x, int y);
  uint8_t character = 0;
};

// All rows, in menu order first.
std::span<const CommandRow> CommandTable();
// The row started by a code (its own code, its key or its zone); nullptr if none.
const CommandRow* FindCommand(int code);
// The row of pull-down item (menu, row); nullptr if none.
const CommandRow* MenuCommand(int menu, int row);
// The row of toolbar button k (0..9, top to bottom); nullptr if none.
const CommandRow* ToolbarCommand(int k);
// The text the row's item shows with the selection s.
ui::MsgId RowText(const CommandRow& c, const objects::SelectionState& s);
// A predicate without arguments for the row at index i of the table, asking
// the live selection (what MenuItem holds).
bool (*RowAvailability(size_t index))();

// A key from a selection loop turned into a code: an extended key gives its
// scan code, Enter the code of row `row` of the pull-down under bar column
// `column`, Esc 0, the character of a row that row's code, any other
// character or zone code itself.
int KeyToCode(int column, int row, uint8_t character, uint8_t scan);

// Performs the command. A pull-down's window may still be the topmost window:
// wrapped commands close it (and restore the highlighted bar cell) before
// their handler runs, the slot and kind keys only close it, and the others
// start directly. Then the row's rule is asked of the current selection:
// the handler runs when it holds, the row's `unavailable` when it does not.
// Codes without a command do nothing.
void DispatchCommand(int code, int x, int y);
// The start of a row once it is found: the closing its start asks for, then
// its handler.
void StartCommand(const CommandRow& row, int x, int y);

}  // namespace shell
