// The menu bar, the seven pull-down menus and the settings pop-ups: their
// texts (from the catalogue), widths and availability, the dynamic texts of
// the first menu, and the pull-down selection loop.
#pragma once

#include <cstdint>

#include "objects/selection.h"
#include "shell/shell_state.h"
#include "ui/input.h"

namespace shell {

// Fills the bar and the pull-down tables of the state from the catalogue.
void BuildMenus(ShellState& s);

// Whether pull-down item `code` (150 + 10 * menu + row) may be chosen with the
// selection s. Codes of no pull-down item are available.
bool ItemAvailable(int code, const objects::SelectionState& s);

// The items of pull-down k whose texts follow the selection (the command
// table's text rules: the first menu's rows 0..2 name the kind of new objects
// and the object in the current slot) take their texts for the selection s;
// without arguments, every pull-down of the shell for the live selection.
void UpdateMenuTexts(int k, Menu& menu, const objects::SelectionState& s);
void UpdateMenuTexts();

// Exit sets of the menu bar: characters and scan codes that end the bar's
// selection loop (the shortcuts that also work inside a pull-down).
const ui::ByteSet& BarExitCharacters();
const ui::ByteSet& BarExitScans();

// Left edge of pull-down k (0..6) of that width on a screen max_x wide.
int PullDownX(int k, int width, int max_x);

// Runs pull-down k: the user moves over its items; Enter on an available item
// or a shortcut key dispatches the command. On return character is Enter when
// the neighbouring menu is to be opened (the bar column already moved), Esc
// after a click on the bar (the bar column moved to the clicked cell), and 0
// otherwise; scan is 0.
void RunPullDown(int k, uint8_t& character, uint8_t& scan, int& x, int& y);

// "Set type": the kind pop-up, preselecting the current kind; Enter sets it.
void KindSettingCommand();

}  // namespace shell
