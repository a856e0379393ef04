// Keyboard, mouse and the selection loop.
//
// Index: module state and settings; ReadKeyOrClick, PollKeyOrClick and
// ReadKeyCode; mouse zones; help topics; ReadInputStep; SelectInGrid;
// GraphTextInput.
#include "ui/input.h"

#include <cstdlib>

#include "platform/graphics.h"
#include "platform/input.h"
#include "ui/help.h"
#include "ui/help_context.h"
#include "ui/line_edit.h"
#include "ui/look.h"

namespace ui {
namespace {

// All state of the module. Only the settings member is saved and restored by SaveInputSettings and
// RestoreInputSettings; the mouse flag, menu counts, print-screen handler and clock figures stay
// as they are across a nested window.
struct InputState {
  bool mouse_present = false;
  bool waiting = false;
  InputSettings settings;
  int menu_item_counts[7] = {0, 0, 0, 0, 0, 0, 0};
  void (*print_screen)() = nullptr;
  // Long computations poll often; the window is pumped at most every few
  // milliseconds of the backend's clock (virtual under the driver) so that
  // polling stays cheap.
  uint32_t last_pump = 0;
  // False until the first pump, which makes the first poll read the clock and pump at once,
  // whatever the clock shows.
  bool pumped = false;
  // The clock itself is read on every poll only while polls are about a
  // millisecond or more apart: while two reads in a row see the same
  // millisecond, the polls between reads double (up to kMaxClockSkip), and a
  // new millisecond starts again from every poll. (Each read moves the
  // driver's virtual clock, so there every poll reads it.)
  uint32_t last_clock = 0;
  int clock_interval = 1;  // polls from one read of the clock to the next
  int polls_to_clock = 0;  // polls left until the next read
  // The notches of the wheel event ReadKeyOrClick returned last, until taken.
  int wheel_notches = 0;
  // True from the read that returned a wheel event until TakeWheel or the next read, so old
  // notches cannot be taken for new ones.
  bool wheel_fresh = false;
};
constexpr int kMaxClockSkip = 32;
InputState state;

// Laid out like a key word, with the character in the low byte and the scan code in the high byte,
// so callers split it as they would a real Esc.
constexpr uint16_t kEscWord = kCharEsc | (platform::kScanEsc << 8);
constexpr int kViewerZoneCodes[5] = {kZoneChooser1, kZoneChooser2, kZoneChooser3, kZoneChooser4,
                                     kZoneChooser5};

void TakePrintScreen() {
  if (platform::TakePrintScreen() && state.print_screen) state.print_screen();
}

// These are the scans on which ReadInputStep moves the cursor. The two lists must stay in step:
// SelectInGrid redraws its highlight after a key only if this returns true or the key ends the
// loop.
bool IsMovementScan(uint8_t scan) {
  switch (scan) {
    case platform::kScanUp:
    case platform::kScanDown:
    case platform::kScanLeft:
    case platform::kScanRight:
    case platform::kScanPgUp:
    case platform::kScanPgDn:
    case platform::kScanCtrlLeft:
    case platform::kScanCtrlRight:
    case platform::kScanCtrlPgUp:
    case platform::kScanCtrlPgDn:
      return true;
    default:
      return false;
  }
}

}  // namespace

ByteSet MakeByteSet(std::initializer_list<int> values) {
  ByteSet s;
  for (int v : values) s.set(static_cast<size_t>(v & 0xFF));
  return s;
}

// Both ends are included, and nothing is added when from is greater than to.
void AddRange(ByteSet& set, int from, int to) {
  for (int v = from; v <= to; ++v) set.set(static_cast<size_t>(v & 0xFF));
}

ByteSet PointPickStops() {
  return MakeByteSet({kStopEnter, kStopLeftInside, kStopEsc});
}

// Also marks the mouse as absent, so MouseReset has to be called afterwards for clicks to be
// reported.
void InitInput() {
  state = InputState{};
}

// --- Settings ------------------------------------------------------------------
void SetMouseZoneMode(int mode) {
  state.settings.zone_mode = mode;
}
int MouseZoneMode() {
  return state.settings.zone_mode;
}
void SetPageSteps(int columns, int rows) {
  state.settings.column_step = columns;
  state.settings.row_step = rows;
}
int ColumnPageStep() {
  return state.settings.column_step;
}
int RowPageStep() {
  return state.settings.row_step;
}
void SetHelpContext(int context) {
  state.settings.help_context = context;
}
int HelpContext() {
  return state.settings.help_context;
}
// Makes SelectInGrid test for an exit straight after the read, before a click becomes a zone code
// and before the cursor is wrapped.
void SetExitOnKeysOnly(bool on) {
  state.settings.exit_on_keys_only = on;
}
bool ExitOnKeysOnly() {
  return state.settings.exit_on_keys_only;
}
void SetSaveButton(const Rect& r) {
  state.settings.save_button = r;
}
void SetViewerZones(const Rect zones[5]) {
  for (int i = 0; i < 5; ++i) state.settings.viewer_zones[i] = zones[i];
}
void SetCurrentMenu(int menu) {
  state.settings.current_menu = menu;
}
int CurrentMenu() {
  return state.settings.current_menu;
}
// menu counts from 0 here, while current_menu counts from 1, as HelpTopicOf expects. The row is
// kept apart so that moving through a pop-up of the running command does not change its help
// topic.
void SetMenuItemHelp(int menu, int row) {
  state.settings.help_context = kHelpMenuItem;
  state.settings.current_menu = menu + 1;
  state.settings.item_row = row;
}
void SetMenuItemCounts(const int counts[7]) {
  for (int i = 0; i < 7; ++i) state.menu_item_counts[i] = counts[i];
}
InputSettings SaveInputSettings() {
  return state.settings;
}
void RestoreInputSettings(const InputSettings& settings) {
  state.settings = settings;
}
void SetWheelEvents(bool on) {
  state.settings.wheel = on;
}
bool WheelEvents() {
  return state.settings.wheel;
}
void SetPrintScreenHandler(void (*handler)()) {
  state.print_screen = handler;
}
bool Waiting() {
  return state.waiting;
}

// --- Reading -------------------------------------------------------------------
uint16_t ReadKeyOrClick(int& x, int& y) {
  // Once the program's window is closing, every read returns Esc without waiting, which lets the
  // callers' nested loops end one after another.
  if (platform::QuitRequested()) return kEscWord;
  // Keys pressed while a computation ran are dropped; keys that came while
  // the program waited are the user's typing and stay.
  platform::DropKeysTypedWhileBusy();
  state.wheel_fresh = false;
  if (state.mouse_present) {
    int px = 0, py = 0;
    // The result is thrown away: a left press made before the wait began must not answer a
    // question the user had not yet seen.
    platform::MousePresses(0, px, py);
    platform::MouseWheel(px, py);  // turned while the program was busy
  }
  state.waiting = true;
  // Preset for the break on a quit request, which leaves the loop without a key.
  uint16_t word = kEscWord;
  for (;;) {
    TakePrintScreen();
    if (platform::QuitRequested()) break;
    // A waiting key goes before a click, the left button before the right, and the wheel comes
    // last. One event is returned for each call.
    if (platform::KeyAvailable()) {
      word = platform::ReadKey();
      break;
    }
    if (state.mouse_present) {
      if (platform::MousePresses(0, x, y) > 0) {
        word = kCharLeftClick;
        break;
      }
      if (platform::MousePresses(1, x, y) > 0) {
        word = kCharRightClick;
        break;
      }
      int wx = 0, wy = 0;
      const int notches = platform::MouseWheel(wx, wy);  // dropped where nobody asks for it
      if (notches != 0 && state.settings.wheel) {
        x = wx;
        y = wy;
        // The word has no room for the number of notches, so it waits here for TakeWheel, and x
        // and y say where the wheel was turned.
        state.wheel_notches = notches;
        state.wheel_fresh = true;
        word = kCharWheel;
        break;
      }
    } else {
      platform::MouseClearPresses();  // no mouse driver: presses mean nothing
      int wx = 0, wy = 0;
      platform::MouseWheel(wx, wy);
    }
    // Sleeps instead of spinning; after each wake-up all the tests above are made again, so a
    // wake-up without an event does no harm.
    platform::WaitForInput();
  }
  state.waiting = false;
  return word;
}

namespace {

// Whether the window is due to be pumped: every 10 ms of the backend's clock.
bool PumpDue() {
  // Skipped polls cost one decrement. If the clock stands still, it is read on polls 1, 2, 4, 8,
  // 16, 32, 64 and 96: the gap doubles up to 32 and then stays there.
  if (state.pumped && --state.polls_to_clock > 0) return false;
  const uint32_t now = platform::TicksMs();
  if (state.pumped && now == state.last_clock) {
    state.clock_interval =
        state.clock_interval < kMaxClockSkip ? 2 * state.clock_interval : kMaxClockSkip;
  } else {
    state.clock_interval = 1;
  }
  state.polls_to_clock = state.clock_interval;
  state.last_clock = now;
  // Unsigned subtraction stays right when the tick counter wraps: from 4294967291 to 5 the
  // difference is 10, so the pump is due.
  if (state.pumped && now - state.last_pump < 10) return false;
  state.last_pump = now;
  state.pumped = true;
  return true;
}

}  // namespace

// Never waits, so a long computation can call it to see whether it should stop. A key without a
// character is taken from the queue and gives 0, the same as no key at all, and a right click
// gives Esc.
uint8_t PollKeyOrClick() {
  if (PumpDue()) platform::PumpEvents();
  TakePrintScreen();
  if (platform::QuitRequested()) return kCharEsc;
  if (platform::KeyAvailable()) return platform::KeyChar(platform::ReadKey());
  if (!state.mouse_present) return 0;
  int x = 0, y = 0;
  if (platform::MousePresses(0, x, y) > 0) return kCharLeftClick;
  if (platform::MousePresses(1, x, y) > 0) return kCharEsc;
  return 0;
}

// Reads on past clicks until something else comes; a quit request ends the loop too, since it
// reads as Esc. scan is nonzero only when character is 0, so callers can test either one without
// confusing them.
void ReadKeyCode(uint8_t& character, uint8_t& scan) {
  int x = 0, y = 0;
  uint16_t word;
  do {
    word = ReadKeyOrClick(x, y);
  } while (word == kCharLeftClick || word == kCharRightClick);
  character = platform::KeyChar(word);
  scan = character == 0 ? platform::KeyScan(word) : 0;
}

// Hands the notches over once: a second call before the next wheel event returns false and leaves
// notches as it was.
bool TakeWheel(int& notches) {
  if (!state.wheel_fresh) return false;
  state.wheel_fresh = false;
  notches = state.wheel_notches;
  return true;
}

// --- Pressing and dragging -----------------------------------------------------
PressEnd FollowPress(int x, int y, const std::function<void(int x, int y)>& moved) {
  // To be called while the left button is down; if it is already up, the first pass ends the loop.
  // The result starts at the point of the press, and that is what a cancelled drag returns.
  PressEnd end;
  end.x = x;
  end.y = y;
  int last_x = x, last_y = y;
  // Tracking and the waiting flag are switched back after the loop, so each way out of it has to
  // be a break and not a return.
  platform::TrackMouse(true);
  state.waiting = true;
  for (;;) {
    TakePrintScreen();
    bool cancel = platform::QuitRequested();
    // Takes all waiting keys: Esc cancels, and the others are lost so that they do not act after
    // the drag.
    while (platform::KeyAvailable())
      if (platform::KeyChar(platform::ReadKey()) == kCharEsc) cancel = true;
    int px = 0, py = 0;
    if (platform::MousePresses(1, px, py) > 0) cancel = true;
    platform::MousePresses(0, px, py);  // a second press cannot come before a release
    platform::MouseWheel(px, py);       // the wheel means nothing while dragging
    // Has to come after the calls above, which also write px and py: the tests below need the
    // present position, not that of an old press.
    const int held = platform::MouseButtons(px, py);
    if (cancel) {
      end.cancelled = true;
      break;
    }
    // Moves and the release may come in one batch: the position is taken
    // before the release is looked at.
    if (!end.dragged && (std::abs(px - x) > kDragSlop || std::abs(py - y) > kDragSlop))
      end.dragged = true;
    // Nothing is reported until the pointer has gone more than kDragSlop from the press. After
    // that dragged stays true, so moves back near the start are reported too, and a standing
    // pointer is not reported twice.
    if (end.dragged && (px != last_x || py != last_y)) {
      moved(px, py);
      last_x = px;
      last_y = py;
    }
    // Looked at after the move was reported, so moved has seen the final position of a drag before
    // it is returned.
    if (!(held & 1)) {
      end.x = px;
      end.y = py;
      break;
    }
    platform::TakeMouseChange();
    platform::WaitForInput();
  }
  state.waiting = false;
  platform::TrackMouse(false);
  return end;
}

// --- Mouse -----------------------------------------------------------------------
bool MouseReset() {
  // Decides for the whole module whether there is a mouse; without one, presses are cleared unread
  // and showing or hiding the pointer does nothing.
  state.mouse_present = platform::MouseReset();
  return state.mouse_present;
}
bool MousePresent() {
  return state.mouse_present;
}
void MouseShow() {
  if (state.mouse_present) platform::MouseShow();
}
void MouseHide() {
  if (state.mouse_present) platform::MouseHide();
}

// --- Geometry --------------------------------------------------------------------
bool PointInRect(int x, int y, const Rect& r) {
  // Edges belong to the rectangle. One with x2 less than x1 contains no point, which is how
  // callers switch a zone off.
  return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
}
bool InViewport(int x, int y) {
  const platform::ViewPort v = platform::GetViewPort();
  return PointInRect(x, y, {v.left, v.top, v.right, v.bottom});
}
int ViewportX(int x) {
  return x - platform::GetViewPort().left;
}
int ViewportY(int y) {
  return y - platform::GetViewPort().top;
}

// The first match wins, so the order is the rule. In menu mode the current viewport goes before
// everything, which makes the result depend on the viewport set at that moment. The graph comes
// last, so that keypad or viewer zones lying over it are found first.
int MouseZoneOf(int x, int y) {
  if (state.settings.zone_mode == kZoneModeMenu && InViewport(x, y)) return kZoneMenu;
  const ScreenLayout l = Layout();
  if (PointInRect(x, y, l.MenuBarZone)) return kZoneMenuBar;
  if (PointInRect(x, y, l.MarkRowZone)) return kZoneMarkRow;
  if (PointInRect(x, y, l.KindSelector)) return kZoneKindSelector;
  if (PointInRect(x, y, l.SlotRowZone)) return kZoneSlotRow;
  if (PointInRect(x, y, l.FormulaLineZone)) return kZoneFormulaLine;
  if (PointInRect(x, y, l.SecondLineZone)) return kZoneSecondLine;
  if (PointInRect(x, y, l.ToolbarZone)) return kZoneToolbar;
  if (state.settings.zone_mode == kZoneModeFormula) {
    if (PointInRect(x, y, l.EditLine)) return kZoneEditLine;
    if (PointInRect(x, y, l.Keypad)) return kZoneKeypad;
  }
  if (state.settings.zone_mode == kZoneModeViewer) {
    for (int i = 0; i < 5; ++i)
      if (PointInRect(x, y, state.settings.viewer_zones[i])) return kViewerZoneCodes[i];
  }
  if (PointInRect(x, y, l.GraphZone)) return kZoneGraph;
  return kZoneNone;
}

// --- Help topics -------------------------------------------------------------------
int HelpTopicOf(int context, int row, int current_menu, const int counts[7], int last_topic) {
  // Some topics are counted back from the end of the help file: with 46 topics the file chooser
  // has 46, the formula editor 45, the menu bar 44 and the text editor 43. Without a file
  // last_topic is 0, these become 0 or less, and the result is 0, no topic.
  int topic = 0;
  switch (context) {
    case kHelpMenuBar:
      topic = last_topic - 2;
      break;
    case kHelpPullDown:
    case kHelpMenuItem: {
      // Menu items are numbered through all menus in order. With counts 5 and 7 for the first two
      // menus, row 2 of menu 3 is topic 2 + 1 + 12 = 15. The test k < 7 keeps the index within
      // counts.
      int before = 0;
      for (int k = 0; k < current_menu - 1 && k < 7; ++k) before += counts[k];
      topic = row + 1 + before;
      break;
    }
    case kHelpFormulaEditor:
      topic = last_topic - 1;
      break;
    case kHelpTextEditor:
      topic = last_topic - 3;
      break;
    case kHelpFileChooser:
      topic = last_topic;
      break;
    default: {
      // Contexts with a fixed topic.
      static constexpr struct {
        int context, topic;
      } kFixed[] = {{kHelpSlotChoice, 8},        {kHelpGraphCursor, 13},
                    {kHelpRectanglePicking, 11}, {kHelpArithmetic, 14},
                    {kHelpKindSetting, 32},      {kHelpScaleSetting, 33},
                    {kHelpReserved12, 39},       {kHelpTangent, 16},
                    {kHelpNewObject, 1},         {kHelpEditObject, 2},
                    {kHelpAreaByPoints, 30},     {kHelpChartType, 36},
                    {kHelpCoordinateType, 35},   {kHelpDistance, 22},
                    {kHelpTransformChoice, 23},  {kHelpCircle, 9},
                    {kHelpMethodPasses, 24},     {kHelpMethodArc, 17},
                    {kHelpMethodInequality, 15}, {kHelpMethodSystem, 19},
                    {kHelpMethodPearson, 39},    {kHelpMethodFit, 38}};
      for (const auto& f : kFixed)
        if (f.context == context) topic = f.topic;
      break;
    }
  }
  return topic > 0 ? topic : 0;
}

namespace {

// F1: the topic of the current help context for the highlighted row (a
// running command's item keeps its own row); Ctrl-F1: the contents.
void ShowHelpKey(uint8_t scan, int row) {
  // Help runs its own input loop on the same settings, so they are put back on return. That loop
  // can come here again on F1, and the help viewer's idle flag then stops a second window.
  const ScopedInputSettings outer;
  SetWheelEvents(false);  // the viewer has no use for the wheel of the loop it opened in
  MouseHide();
  if (scan == platform::kScanCtrlF1) {
    ShowHelpContents();
  } else {
    // A reference to the live settings, yet sound to use here: the topic is worked out before
    // ShowHelpTopic is entered and changes the context.
    const InputSettings& s = state.settings;
    ShowHelpTopic(HelpTopicOf(s.help_context, s.help_context == kHelpMenuItem ? s.item_row : row,
                              s.current_menu, state.menu_item_counts, LastHelpTopic()));
  }
  MouseShow();
}

}  // namespace

// --- ReadInputStep -----------------------------------------------------------------
void ReadInputStep(GridCursor& cursor, int& x, int& y, uint8_t& character, uint8_t& scan) {
  const uint16_t word = ReadKeyOrClick(x, y);
  character = platform::KeyChar(word);
  scan = platform::KeyScan(word);
  if (character == kCharRightClick) character = kCharEsc;
  if (character != 0) {
    // With a character the scan is cleared, so a caller's test for a scan code cannot match a
    // character key by accident.
    scan = 0;
    return;
  }
  // With either of these shift bits set, the arrows become page keys: left and right move by
  // column_step, up and down by row_step. The caller gets the replaced scan, not the arrow's.
  if (platform::ShiftState() & 0x03) {
    switch (scan) {
      case platform::kScanLeft:
        scan = platform::kScanCtrlLeft;
        break;
      case platform::kScanRight:
        scan = platform::kScanCtrlRight;
        break;
      case platform::kScanUp:
        scan = platform::kScanPgUp;
        break;
      case platform::kScanDown:
        scan = platform::kScanPgDn;
        break;
      default:
        break;
    }
  }
  switch (scan) {
    case platform::kScanF1:
    case platform::kScanCtrlF1:
      // The help window has closed again when this returns, and the cursor has not moved; the
      // caller still sees the F1 scan and may ignore it.
      ShowHelpKey(scan, cursor.row);
      break;
    case platform::kScanUp:
      cursor.row -= 1;
      break;
    case platform::kScanDown:
      cursor.row += 1;
      break;
    case platform::kScanPgUp:
    case platform::kScanCtrlPgUp:
      // The cursor may leave the grid here, even below 0; WrapCursor brings it back where the
      // caller needs that.
      cursor.row -= state.settings.row_step;
      break;
    case platform::kScanPgDn:
    case platform::kScanCtrlPgDn:
      cursor.row += state.settings.row_step;
      break;
    case platform::kScanLeft:
      cursor.column -= 1;
      break;
    case platform::kScanRight:
      cursor.column += 1;
      break;
    case platform::kScanCtrlLeft:
      cursor.column -= state.settings.column_step;
      break;
    case platform::kScanCtrlRight:
      cursor.column += state.settings.column_step;
      break;
    default:
      break;
  }
}

// Goes to the opposite end rather than taking a remainder: with max_row 4, a step of 5 from row 3
// gives 8 and lands on row 0, not on 3. Columns and rows wrap separately.
void WrapCursor(GridCursor& cursor, int max_column, int max_row) {
  if (cursor.column > max_column) cursor.column = 0;
  if (cursor.column < 0) cursor.column = max_column;
  if (cursor.row > max_row) cursor.row = 0;
  if (cursor.row < 0) cursor.row = max_row;
}

// --- SelectInGrid --------------------------------------------------------------------
void SelectInGrid(int cell_width, int max_column, int max_row, const ByteSet& exit_characters,
                  const ByteSet& exit_scans, GridCursor& cursor, int& x, int& y, uint8_t& character,
                  uint8_t& scan, bool unhighlight_on_exit) {
  const int h = CellHeight();
  platform::Image saved;
  int ox = 0, oy = 0;
  // Tested on the first pass before any read, so callers pass character and scan as 0 unless they
  // want to leave at once. For the same reason 0 must not be in either set: one of the two is 0
  // after nearly any key.
  auto is_exit = [&] { return exit_characters[character] || exit_scans[scan]; };

  MouseShow();
  for (;;) {
    ox = cell_width * cursor.column;
    oy = h * cursor.row;
    MouseHide();
    // Keeps the cell's own picture and shows its inverse as the highlight. The pointer is hidden
    // meanwhile, or it would be saved as part of the cell and put back later.
    platform::GetImage(ox, oy, ox + cell_width - 1, oy + h - 1, saved);
    platform::PutImage(ox, oy, saved, platform::kNotImage);
    MouseShow();
    // Comes after the drawing, so a cell chosen by a click is highlighted when the loop ends.
    if (is_exit()) break;
    // After the window was closed every read gives Esc: leave whatever the
    // exit set, so that every loop unwinds.
    if (platform::QuitRequested()) {
      character = kCharEsc;
      scan = 0;
      break;
    }

    do {
      ReadInputStep(cursor, x, y, character, scan);
    } while (!(is_exit() || character == kCharLeftClick || IsMovementScan(scan) ||
               platform::QuitRequested()));

    // The click picks the cell under it: with cells 160 wide, a click 170 pixels from the left
    // edge gives column 1.
    if (character == kCharLeftClick && InViewport(x, y)) {
      cursor.column = ViewportX(x) / cell_width;
      cursor.row = ViewportY(y) / h;
    }
    // Leaving here skips the wrap, so after a movement key that is an exit scan the caller gets
    // the cursor as moved, possibly outside the grid. The highlight is still on the old cell. A
    // click on the save button counts as F2.
    if (state.settings.exit_on_keys_only) {
      if (character == kCharLeftClick && PointInRect(x, y, state.settings.save_button)) {
        character = 0;
        scan = platform::kScanF2;
      }
      if (is_exit()) break;
    }
    // Zone codes are characters like any other, so a zone in exit_characters ends the loop at the
    // top, after the new cell has been highlighted.
    if (character == kCharLeftClick) character = static_cast<uint8_t>(MouseZoneOf(x, y));
    WrapCursor(cursor, max_column, max_row);

    MouseHide();
    // Uses ox and oy, not the cursor, which has already moved on: the saved picture belongs to the
    // old cell.
    platform::PutImage(ox, oy, saved, platform::kCopyImage);
    MouseShow();
  }
  if (unhighlight_on_exit) {
    MouseHide();
    platform::PutImage(ox, oy, saved, platform::kCopyImage);
    MouseShow();
  }
}

// --- GraphTextInput --------------------------------------------------------------------
void GraphTextInput(int x, int y, int width, int height, std::string& text, uint8_t& key) {
  (void)height;  // the field is always one line of 10 pixels
  const platform::ScopedDrawState drawing;
  platform::SetViewPort(0, 0, platform::GetMaxX(), platform::GetMaxY(), true);
  platform::Image under;
  // Covers the frame as well as the field, so putting it back at the end removes all that was
  // drawn here.
  platform::GetImage(x, y, x + width, y + 10, under);

  platform::SetSolidPen(0, platform::kCopyPut);
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::Rectangle(x, y, x + width, y + 10);
  // Clips to the inside of the frame, so the wider bars and long text below cannot draw over it.
  platform::SetViewPort(x + 1, y + 1, x + width - 1, y + 9, true);

  LineEdit edit;
  edit.text = text;
  // Characters are 8 pixels wide, and one place is left free: a width of 100 gives 12 - 1 = 11
  // characters.
  edit.width = width / 8 - 1;
  bool first_key = true;
  // Stays Esc unless Enter is pressed. The edits are made on a copy in edit, so on Esc the
  // caller's text is unchanged.
  key = kCharEsc;
  for (;;) {
    platform::SetFillStyle(platform::kSolidFill, 7);
    platform::Bar(0, 0, width, 10);
    const std::string_view visible = edit.Visible();
    if (!visible.empty()) {
      platform::SetFillStyle(platform::kSolidFill, 2);
      platform::Bar(0, 0, 8 * static_cast<int>(visible.size()) - 1, 8);
      platform::SetColor(0);
      platform::OutTextXY(0, 0, visible);
    }
    platform::SetColor(0);
    platform::OutTextXY(8 * edit.offset, 0, "_");

    uint8_t character = 0, scan = 0;
    ReadKeyCode(character, scan);
    if (character == kCharEsc) break;
    if (character == kCharEnter) {
      text = edit.text;
      key = kCharEnter;
      break;
    }
    // In ASCII these are the characters from '(' to 'z', so a space is not accepted. Typed as the
    // first key, a character replaces the whole old text: 5 turns 12 into 5. After an arrow or a
    // deletion it is inserted instead.
    if (character >= 40 && character <= 122) {
      const std::string one(1, static_cast<char>(character));
      if (first_key)
        edit.Replace(one);
      else
        edit.Insert(one);
    } else if (character == kCharBackspace) {
      edit.Backspace();
    } else if (character == 0 && scan == platform::kScanLeft) {
      edit.Left();
    } else if (character == 0 && scan == platform::kScanRight) {
      edit.Right();
    } else if (character == 0 && scan == platform::kScanDel) {
      edit.Delete();
    } else if (character == 0 && (scan == platform::kScanF1 || scan == platform::kScanCtrlF1)) {
      ShowHelpKey(scan, 0);
      continue;  // help is not an edit: the next key is still the first
    } else {
      continue;  // other keys do nothing and do not count as the first key
    }
    first_key = false;
    edit.Settle();
  }

  // The saved picture is placed in screen coordinates, so the viewport has to be the full screen
  // again before it is put back.
  platform::SetViewPort(0, 0, platform::GetMaxX(), platform::GetMaxY(), true);
  platform::PutImage(x, y, under, platform::kCopyImage);
}

}  // namespace ui
