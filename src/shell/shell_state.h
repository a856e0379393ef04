// The shell's state: the graphics mode chosen at start-up, the exit flag, the
// menus with their cursors, the saved menu-bar cells and what the dispatcher
// did last. One instance, reset by InitShell.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/graphics.h"
#include "ui/input.h"
#include "ui/windows.h"

namespace shell {

inline constexpr int kMenuCount = 7;      // pull-downs 0..6
inline constexpr int kMenuCapacity = 10;  // items of one menu group

// A menu group: up to ten items, the width in pixels and the last used row.
struct Menu {
  std::array<ui::MenuItem, kMenuCapacity> items{};
  int width = 0;
  int last = 0;
};

struct ShellState {
  int16_t driver = 0, mode = 0;
  bool exit = false;
  bool end_save_failed = false;  // the end could not save the desktop: the next one does not try
  bool mouse_present = false;
  std::string help_file;  // full path of the edition's help file

  // Cursor 0: the menu-bar column; cursor k + 1: the row of pull-down k.
  std::array<ui::GridCursor, kMenuCount + 1> cursors{};
  Menu bar;
  std::array<Menu, kMenuCount> pulldowns{};
  int open_menu = 0;  // 0 the bar, k + 1 while pull-down k is open

  // Images of the seven menu-bar cells as drawn, and the cell last highlighted.
  std::array<platform::Image, kMenuCount> bar_cells{};
  int highlighted_cell = 0;

  // A hint the menu bar shows once in place of its own (what Alt-Backspace took back).
  std::string hint_once;

  int last_command = -1;  // last code handed to DispatchCommand (0 excluded)
  int dispatch_count = 0;
  int title_screen_calls = 0;
  int about_box_calls = 0;
};

// Resets the state, builds the menu tables from the catalogue and registers
// the state-dump section "shell".
void InitShell();
ShellState& Shell();

// The section "shell" of the state dump.
std::string ShellStateJson();

}  // namespace shell
