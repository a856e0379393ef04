// What the text editor and file chooser tests share: a fresh directory per
// test, a small program in it, and reading files back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/files.h"
#include "ui_fixture.h"

namespace uitest {

class InFreshDir : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = (std::filesystem::temp_directory_path() /
            ("talx1_files_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
             std::to_string(getpid())))
               .string();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    d.Stop();
    platform::SetFileFaultHook({});
    std::filesystem::remove_all(dir_);
  }
  // Runs body on a VGA screen (or the given mode) with the fresh directory current.
  bool Run(std::function<void()> body, int16_t driver = platform::kDriverVGA, int16_t mode = 2) {
    driver::DriverOptions options;
    options.timeout_ms = 20000;
    options.edition = std::string(ui::Edition());
    options.dir = dir_;
    options.program = [body, driver, mode] {
      StartScreen(driver, mode);
      body();
      return 0;
    };
    return d.Start(options);
  }
  void Put(const std::string& name, const std::string& bytes = "") {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  int Depth() {
    const std::string s = d.State();
    const size_t at = s.find("\"windows\":{\"depth\":");
    return at == std::string::npos ? -1 : std::stoi(s.substr(at + 19));
  }
  driver::Driver d;
  std::string dir_;
};

}  // namespace uitest
