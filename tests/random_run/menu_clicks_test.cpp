// The clicks the random scripts open menus with choose the very item they
// mean, in every mode of the screen, in the real program confined to a
// directory of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "driver/driver.h"
#include "random_run/random_commands.h"
#include "shell/shell_state.h"
#include "ui/messages.h"

namespace {

TEST(MenuClicks, ChooseTheirItemInEveryMode) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("talx1_menu_clicks_" + std::to_string(getpid()));
  for (const random_run::Mode& mode : random_run::Modes()) {
    SCOPED_TRACE(mode.word);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "TALX1.DSK", std::ios::binary).write("\x00\xff\0\0\0\0\0\0\0\0\0\0", 12);
    driver::DriverOptions options;
    options.edition = std::string(ui::Edition());
    options.words = {mode.word};
    options.root = dir.string();
    driver::Driver d;
    ASSERT_TRUE(d.Start(options));
    std::set<std::pair<int, int>> items;
    for (const random_run::CommandInfo& c : random_run::Commands())
      if (c.menu >= 0 && std::string(c.name) != "exit") items.insert({c.menu, c.row});
    for (const auto& [menu, row] : items) {
      SCOPED_TRACE(std::to_string(menu) + "," + std::to_string(row));
      for (const std::string& line : random_run::MenuClicks(mode, menu, row)) {
        std::istringstream in(line.substr(6));
        int x = 0, y = 0;
        in >> x >> y;
        ASSERT_TRUE(d.Click(x, y));
      }
      EXPECT_EQ(shell::Shell().cursors[0].column, menu);
      EXPECT_EQ(shell::Shell().cursors[static_cast<size_t>(menu) + 1].row, row);
      // Back to the bar, whatever the item opened (or the pull-down when it
      // could not be chosen).
      ASSERT_TRUE(d.Keys({"Esc", "Esc", "Esc"}));
    }
    EXPECT_TRUE(d.Stop());
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
