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
  g_shell = ShellState{};
  BuildMenus(g_shell);
  int counts[kMenuCount];
  for (int k = 0; k < kMenuCount; ++k)
    counts[k] = g_shell.pulldowns[static_cast<size_t>(k)].last + 1;
  ui::SetMenuItemCounts(counts);
  ui::SetBarCellRestorer(RestoreBarCell);
  platform::RegisterStateSection("shell", ShellStateJson);
}

std::string ShellStateJson() {
  const ShellState& s = g_shell;
  std::string j = "{";
  auto field = [&j](const char* name, const std::string& value) {
    if (j.size() > 1) j += ",";
    j += "\"";
    j += name;
    j += "\":";
    j += value;
  };
  auto num = [](int v) { return std::to_string(v); };
  auto flag = [](bool v) { return std::string(v ? "true" : "false"); };
  field("driver", num(s.driver));
  field("mode", num(s.mode));
  field("cell_height", num(ui::CellHeight()));
  field("exit", flag(s.exit));
  field("mouse_present", flag(s.mouse_present));
  field("open_menu", num(s.open_menu));
  std::string cursors = "[";
  for (size_t i = 0; i < s.cursors.size(); ++i) {
    if (i) cursors += ",";
    cursors += "[" + num(s.cursors[i].column) + "," + num(s.cursors[i].row) + "]";
  }
  field("menu_cursors", cursors + "]");
  field("highlighted_cell", num(s.highlighted_cell));
  field("last_command", num(s.last_command));
  field("dispatch_count", num(s.dispatch_count));
  field("title_screen_calls", num(s.title_screen_calls));
  field("about_box_calls", num(s.about_box_calls));
  field("help_file", platform::JsonString(s.help_file));
  return j + "}";
}

}  // namespace shell
