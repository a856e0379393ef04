// What the scenario tests share: a fresh working directory per test and the
// program's options for the edition this test binary is built as, confined
// to that directory (screenshots and other reports of a test go elsewhere).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "shell/shell_state.h"
#include "ui/messages.h"

namespace e2e {

// An empty directory of its own for the running test (and tag): tests run in
// parallel processes, so the name holds the test's name, the edition and the pid.
inline std::string FreshDir(const std::string& tag) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path p =
      std::filesystem::temp_directory_path() /
      ("talx1_" + tag + "_" + std::string(ui::Edition()) + "_" + info->test_suite_name() + "_" +
       info->name() + "_" + std::to_string(getpid()));
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p.string();
}

// Puts a desktop of five empty slots into dir: the program then starts on its
// main screen, past the title screen of first use.
inline std::string WithEmptyDesktop(const std::string& dir) {
  std::ofstream(dir + "/TALX1.DSK", std::ios::binary).write("\x00\xff\0\0\0\0\0\0\0\0\0\0", 12);
  return dir;
}

// The program's options: this edition, the command line, and the directory
// it starts in and is confined to.
inline driver::DriverOptions Options(std::vector<std::string> words, const std::string& dir) {
  driver::DriverOptions o;
  o.edition = std::string(ui::Edition());
  o.words = std::move(words);
  o.dir = dir;
  o.root = dir;
  return o;
}

// Types an answer (nothing for an empty one) and presses Enter.
inline void Answer(driver::Driver& d, const std::string& text) {
  if (!text.empty()) {
    ASSERT_TRUE(d.Type(text));
  }
  ASSERT_TRUE(d.Key("Enter"));
}

// Opens pull-down `menu` from the bar and chooses row `row`, moving from
// where the bar's and the pull-down's cursors stand.
inline void ChooseMenu(driver::Driver& d, int menu, int row) {
  const int column = shell::Shell().cursors[0].column;
  for (int i = column; i < menu; ++i) ASSERT_TRUE(d.Key("Right"));
  for (int i = menu; i < column; ++i) ASSERT_TRUE(d.Key("Left"));
  ASSERT_TRUE(d.Key("Enter"));
  const int at = shell::Shell().cursors[static_cast<size_t>(menu) + 1].row;
  for (int i = at; i < row; ++i) ASSERT_TRUE(d.Key("Down"));
  for (int i = row; i < at; ++i) ASSERT_TRUE(d.Key("Up"));
  ASSERT_TRUE(d.Key("Enter"));
}

}  // namespace e2e
