// Keyboard, mouse and the selection loop. Every modal loop of the program
// reads its input through ReadKeyOrClick (the one blocking point: it shows the
// screen and waits) or polls through PollKeyOrClick; SelectInGrid is the
// selection loop behind menus, lists, the formula keypad and the viewers.
//
// Key events are (character, scan): character 0 marks an extended key known by
// its scan code; character 1 is a left click, 2 a right click (turned into Esc
// by ReadInputStep); after a click, SelectInGrid replaces 1 by a zone code.
// F1 and Ctrl-F1 are handled inside ReadInputStep, so help is reachable in
// every selection loop.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "ui/screen_layout.h"

namespace ui {

// Characters with a meaning of their own.
enum : uint8_t {
  kCharLeftClick = 1,
  kCharRightClick = 2,
  // The wheel turned, where a loop asks for it (SetWheelEvents); TakeWheel
  // tells it from the key that types the same character (Ctrl-C).
  kCharWheel = 3,
  kCharBackspace = 8,
  kCharTab = 9,
  kCharEnter = 13,
  kCharEsc = 27,
  kCharSpace = 32,
};

// Mouse zone codes (MouseZoneOf), in place of the click character.
enum : uint8_t {
  kZoneNone = 0,
  kZoneChooser1 = 11,  // mode 3 zones: defined by the file chooser and the help viewer
  kZoneChooser2 = 12,
  kZoneMenu = 16,  // inside the open menu (mode 1)
  kZoneGraph = 17,
  kZoneMarkRow = 18,
  kZoneSlotRow = 19,
  kZoneMenuBar = 20,
  kZoneEditLine = 21,  // formula window (mode 2)
  kZoneKeypad = 22,    // formula window (mode 2)
  kZoneChooser3 = 23,
  kZoneSecondLine = 24,
  kZoneToolbar = 25,
  kZoneFormulaLine = 26,
  kZoneKindSelector = 29,
  kZoneChooser4 = 30,
  kZoneChooser5 = 31,
};

// What the graph cursor stops on, and returns: a left press outside the
// graph area is the click character, one inside it the graph's zone code;
// the right button is Esc.
enum : uint8_t {
  kStopLeftOutside = kCharLeftClick,
  kStopEnter = kCharEnter,
  kStopLeftInside = kZoneGraph,
  kStopEsc = kCharEsc,
};

// Mouse zone modes.
enum : int {
  kZoneModeNormal = 0,
  kZoneModeMenu = 1,     // a menu or pop-up is open
  kZoneModeFormula = 2,  // the formula window is open
  kZoneModeViewer = 3,   // the file chooser or the help viewer is open
};

// A set of byte values (exit characters, exit scan codes).
using ByteSet = std::bitset<256>;
ByteSet MakeByteSet(std::initializer_list<int> values);
// The printable characters codes from..to added to a set.
void AddRange(ByteSet& set, int from, int to);
// The stops of picking a point on the graph: Enter, a left press inside the
// graph area, Esc.
ByteSet PointPickStops();

struct GridCursor {
  int column = 0, row = 0;
  bool operator==(const GridCursor&) const = default;
};

// Mouse zone mode 0, page steps 8, help context 0, exit-on-keys-only off,
// no mode 3 zones, current menu 0, no menu item counts, no bar-cell hook.
void InitInput();

// --- Reading -----------------------------------------------------------------
// Waits for a key or a mouse button press; returns the key word (low byte the
// character, high byte the scan code); x, y receive the position of a press.
// A left press returns 1, a right press 2. After the window was closed it
// returns Esc (27, scan 1) at once, every time.
uint16_t ReadKeyOrClick(int& x, int& y);
// Never waits: the character of a pending key (consumed; 0 for an extended
// key), 1 for a left press, 27 for a right press (and after the window was
// closed), 0 when nothing is pending.
uint8_t PollKeyOrClick();
// Reads one key (clicks are skipped); scan is set only for extended keys.
void ReadKeyCode(uint8_t& character, uint8_t& scan);
// The wheel's notches (positive turned away from the user) when the event
// ReadKeyOrClick returned last was the wheel, once; false otherwise.
bool TakeWheel(int& notches);

// --- Pressing and dragging ---------------------------------------------------
// The pointer moved further than this along either axis, with the left button
// held, makes the press a drag.
inline constexpr int kDragSlop = 3;
struct PressEnd {
  bool dragged = false;    // the pointer went further than kDragSlop
  bool cancelled = false;  // Esc or the right button (or the window closed) while held
  int x = 0, y = 0;        // where the button was let go (screen pixels)
};
// Follows the left button pressed at screen point (x, y), which ReadKeyOrClick
// returned, until it is let go: once the press is a drag, `moved` gets every
// new position of the pointer as it comes (screen pixels). Keys typed and
// the wheel turned meanwhile are dropped. Waits as ReadKeyOrClick does.
PressEnd FollowPress(int x, int y, const std::function<void(int x, int y)>& moved);
// True while ReadKeyOrClick waits.
bool Waiting();

// --- Mouse -------------------------------------------------------------------
// Resets the mouse driver and remembers whether a mouse is present.
bool MouseReset();
bool MousePresent();
void MouseShow();  // nothing without a mouse
void MouseHide();

// --- Geometry ------------------------------------------------------------------
bool PointInRect(int x, int y, const Rect& r);  // inclusive
bool InViewport(int x, int y);                  // screen point inside the current viewport
int ViewportX(int x);                           // screen x to the current viewport's
int ViewportY(int y);
// The zone code of a screen point, tested in the fixed order of the zones.
int MouseZoneOf(int x, int y);

// --- Selection -----------------------------------------------------------------
// One input event with cursor movement: a right click becomes Esc; Shift with
// an arrow becomes Ctrl-Left/Ctrl-Right/PgUp/PgDn; F1 shows the help topic of
// the current help context, Ctrl-F1 the help contents; arrows and page keys
// move the cursor (page keys by the page steps). A non-zero character clears scan.
void ReadInputStep(GridCursor& cursor, int& x, int& y, uint8_t& character, uint8_t& scan);
// A column beyond max_column becomes 0 and a negative one max_column; rows alike.
void WrapCursor(GridCursor& cursor, int max_column, int max_row);
// The selection loop over a grid of cells (cell_width x CellHeight) in the
// current viewport: the cell under the cursor is shown inverted; movement keys
// move it; it returns when the character or the scan code is in an exit set
// (at once, when they already are on entry). A click moves the cursor to the
// clicked cell and becomes its zone code. With unhighlight_on_exit the cell is
// shown normally again on return, otherwise it stays inverted.
void SelectInGrid(int cell_width, int max_column, int max_row, const ByteSet& exit_characters,
                  const ByteSet& exit_scans, GridCursor& cursor, int& x, int& y, uint8_t& character,
                  uint8_t& scan, bool unhighlight_on_exit);

// One-line text field at (x, y), width pixels wide, for file names. key is
// 13 or 27 on return; text changes only on Enter. Restores the screen. F1
// and Ctrl-F1 show help as in a selection loop.
void GraphTextInput(int x, int y, int width, int height, std::string& text, uint8_t& key);

// --- Module settings -----------------------------------------------------------
void SetMouseZoneMode(int mode);
int MouseZoneMode();
// Columns moved by Ctrl-Left/Ctrl-Right and rows moved by PgUp/PgDn (both 8 normally).
void SetPageSteps(int columns, int rows);
int ColumnPageStep();
int RowPageStep();
void SetHelpContext(int context);
int HelpContext();
// The text editor's mode: SelectInGrid returns on exit keys before turning
// clicks into zones, and a click on the editor's save button (set with
// SetSaveButton) is returned as F2.
void SetExitOnKeysOnly(bool on);
bool ExitOnKeysOnly();
void SetSaveButton(const Rect& r);
// The five zones of mode 3 (codes 11, 12, 23, 30, 31 in that order); an empty
// rectangle (x2 < x1) is never hit.
void SetViewerZones(const Rect zones[5]);
// The open menu for help topics: 0 the bar, k + 1 pull-down k.
void SetCurrentMenu(int menu);
int CurrentMenu();
// Help context kHelpMenuItem for the command of pull-down item (menu, row):
// F1 then shows that item's topic whatever the cursor of the dialog waiting.
void SetMenuItemHelp(int menu, int row);
// Item counts of the seven pull-downs (help topics of context 2).
void SetMenuItemCounts(const int counts[7]);
// Whether ReadKeyOrClick returns the wheel's notches (kCharWheel) or drops
// them (off, the normal setting): only the loop that has a use for the wheel
// asks for it.
void SetWheelEvents(bool on);
bool WheelEvents();
// Called when the Print-Screen key was pressed while input is read or polled
// (the key never arrives as a key word).
void SetPrintScreenHandler(void (*handler)());

// The settings a modal loop may change: zone mode, page steps, help context,
// exit-on-keys-only, the save button, the mode 3 zones, the current menu and
// the wheel.
struct InputSettings {
  int zone_mode = kZoneModeNormal;
  int column_step = 8, row_step = 8;
  int help_context = 0;
  bool exit_on_keys_only = false;
  Rect save_button{0, 0, -1, -1};
  Rect viewer_zones[5] = {
      {0, 0, -1, -1}, {0, 0, -1, -1}, {0, 0, -1, -1}, {0, 0, -1, -1}, {0, 0, -1, -1}};
  int current_menu = 0;
  int item_row = 0;  // the row of kHelpMenuItem's item
  bool wheel = false;
  bool operator==(const InputSettings&) const = default;
};
InputSettings SaveInputSettings();
void RestoreInputSettings(const InputSettings& settings);

// Saves the input settings on construction and puts them back on every way
// out of the scope, so that a modal loop opened inside another leaves the
// outer one in its own mode.
class ScopedInputSettings {
 public:
  ScopedInputSettings() : saved_(SaveInputSettings()) {}
  ~ScopedInputSettings() { RestoreInputSettings(saved_); }
  ScopedInputSettings(const ScopedInputSettings&) = delete;
  ScopedInputSettings& operator=(const ScopedInputSettings&) = delete;

 private:
  InputSettings saved_;
};

// The help topic of a help context for the highlighted row. current_menu is
// 0 for the bar, k + 1 for pull-down k; counts are the items of the seven
// pull-downs; last_topic is the number of the last topic of the help file.
// 0 means no help.
int HelpTopicOf(int context, int row, int current_menu, const int counts[7], int last_topic);

}  // namespace ui
