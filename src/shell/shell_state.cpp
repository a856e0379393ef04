/*
 * Holds the single shell state that the other shell modules reach through Shell(), and writes it
 * out as JSON for the state dump. InitShell replaces the whole state, so anything stored in it
 * earlier is lost.
 */
#include "shell/shell_state.h"

#include <string>

#include "platform/state_dump.h"
#include "shell/main_screen.h"
#include "shell/menus.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/windows.h"

namespace shell {
namespace {

ShellState g_shell;

}  // namespace

ShellState& Shell() {
  return g_shell;
}

void InitShell() {
  // The reset must come before BuildMenus, which is given this state to fill; the item counts are
  // then read from it.
  g_shell = ShellState{};
  BuildMenus(g_shell);
  // The last row counts from 0, so a pull-down whose last row is 6 has 7 items.
  int counts[kMenuCount];
  for (int k = 0; k < kMenuCount; ++k)
    counts[k] = g_shell.pulldowns[static_cast<size_t>(k)].last + 1;
  ui::SetMenuItemCounts(counts);
  ui::SetBarCellRestorer(RestoreBarCell);
  platform::RegisterStateSection("shell", ShellStateJson);
}

std::string ShellStateJson() {
  const ShellState& s = g_shell;
  platform::JsonWriter j;
  j.BeginObject().Key("driver").Int(s.driver).Key("mode").Int(s.mode);
  j.Key("cell_height").Int(ui::CellHeight()).Key("exit").Bool(s.exit);
  j.Key("mouse_present").Bool(s.mouse_present).Key("open_menu").Int(s.open_menu);
  j.Key("menu_cursors").BeginArray();
  for (const ui::GridCursor& c : s.cursors) j.BeginArray().Int(c.column).Int(c.row).EndArray();
  j.EndArray().Key("highlighted_cell").Int(s.highlighted_cell);
  j.Key("last_command").Int(s.last_command).Key("dispatch_count").Int(s.dispatch_count);
  j.Key("title_screen_calls").Int(s.title_screen_calls);
  j.Key("about_box_calls").Int(s.about_box_calls);
  // A host path: UTF-8 as the host gave it, not a text of the program.
  j.Key("help_file").HostString(s.help_file).EndObject();
  return j.Text();
}

}  // namespace shell
