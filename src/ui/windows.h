// The window system: framed windows with a shadow that save the screen under
// them and nest as a stack, the hint panel, the warning box, the pause until a
// key, pop-up menus and number prompts (every number is typed as a formula).
//
// Texts passed in are code page 1125 bytes (ui::Msg gives them so).
// Registers the state-dump section "windows" (open windows and depth).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formula/formula_code.h"
#include "ui/messages.h"

namespace ui {

using formula::Real;
struct Method;

// A menu item: its text (at most 30 characters, the shortcut key at its right
// end) and whether it may be chosen now.
bool AlwaysAvailable();
struct MenuItem {
  std::string text;
  bool (*available)() = AlwaysAvailable;
};

// Empty window stack, depth 0, no bar-cell restorer.
void InitWindows();

// Saves the screen from (x1 - 2, y1 - 2) to (x2 + 7, y2 + 7), pushes a window
// and draws shadow, frame and (unless title is empty) a title bar. Leaves the
// viewport on the window's inside, below the title bar when there is one.
void OpenWindow(int x1, int y1, int x2, int y2, int colour, std::string_view title);
// Puts back the screen under the topmost window and the viewport that was
// active when it was opened; nothing on an empty stack.
void CloseWindow();
int WindowDepth();
// The frame of OpenWindow without saving anything (fixed panels). Leaves the
// viewport on the inside, as OpenWindow does.
void DrawFrame(int x1, int y1, int x2, int y2, int colour, std::string_view title);

// Shows the text in the hint panel (carriage returns separate lines) and
// leaves the viewport there; on screens with CellHeight below 10 nothing
// happens at all. A notice posted before it (PostHintNotice) goes on the
// panel's last rows under it.
void ShowHint(std::string_view text);
// The rows of text at the top of the hint panel that ShowHint clears: 9 on
// 480-line screens, 5 on the others, 0 where there is no hint panel.
int HintRows();
// ShowHint's drawing alone: the rows cleared and the text written, no
// notice; the drawing state stays as it was.
void DrawHintText(std::string_view text);
// A notice of what has just ended (a plot cut short): drawn on the last rows
// of the hint panel now, and once more under the next hint ShowHint shows
// (the menus show theirs as soon as a command returns, which would wipe the
// notice out unseen); dropped after that, or when that hint needs the rows.
void PostHintNotice(std::string_view text);
// Writes text in the current viewport from text column/row (8 pixels by
// CellHeight), wrapping at the viewport width; 13 starts a new line.
void WriteTextAt(int column, int row, std::string_view text);
// "Press Enter or Esc" in the hint panel, then waits for any key or button;
// returns the key word (ReadKeyOrClick's).
uint16_t WaitEnterOrEsc();
// A result window with a title and lines from row 1, column 1 in the window
// text colour; waits for Enter or Esc and closes it. Drawing state is kept.
// With a method (method_window.h) the window is one line taller and shows
// the method's key on that line; the key opens the method's window.
void ShowTextWindow(int x1, int y1, int x2, int y2, std::string_view title,
                    const std::vector<std::string>& lines, const Method* method = nullptr);
// The warning box titled "Внимание!" with two centred lines; waits for any
// key or button. Its width follows line1 (pad it when line2 is longer). With
// a method, the method's key opens its window (line2 names the key).
void MessageBox(std::string_view line1, std::string_view line2, const Method* method = nullptr);

// Opens the menu window at (x, y), items 0..last_index written in the panel
// text colour when available, otherwise in the disabled colour. The shell's
// pull-downs share it with PopupMenu.
void OpenMenuWindow(int x, int y, int width, int last_index, const MenuItem* items);
// A vertical pop-up menu. Returns Enter, Esc or 16 (a click inside the menu)
// and sets choice to the cursor row. Closes two windows on return: its own and
// the one below it, and removes the menu-bar highlight (SetBarCellRestorer).
uint8_t PopupMenu(int x, int y, int width, int last_index, const MenuItem* items, int& choice);
// The shell's routine that puts back the highlighted menu-bar cell.
void SetBarCellRestorer(void (*restore)());
void RestoreBarCellHighlight();  // calls it when set

// Reads a number as a formula in the open formula window (its text proposed
// from value). ok false on Esc, value unchanged; otherwise value is the
// formula's value at x = 0, y = 0.
void InputNumber(std::string_view label, Real& value, bool& ok);
// Numbers asked one after another in one formula window with that title,
// each proposed from its value: false when Esc ended one of them (those
// answered before it keep their new values).
bool AskNumbers(std::string_view title, std::initializer_list<std::pair<MsgId, Real*>> prompts);
// Closes the topmost window, then asks for a number in a formula window with
// that title; an answer outside low..high gives "Недопустимое значение!" and
// leaves value unchanged, as does Esc.
void PromptNumber(std::string_view label, std::string_view title, Real& value, Real low, Real high);

Real MinOf(Real a, Real b);
Real MaxOf(Real a, Real b);

// Width and height in pixels of the current viewport.
int ViewportWidth();
int ViewportHeight();

}  // namespace ui
