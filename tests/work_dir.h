// A fresh working directory for the running test: made empty, taken by the
// file layer as the program's current directory, and removed again with the
// file layer put back on the process's own directory.
//
//   testutil::WorkDir dir("desktop");   // in SetUp
//   dir.Leave();                        // in TearDown
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files.h"

namespace testutil {

class WorkDir {
 public:
  WorkDir() = default;
  // Tests run in parallel processes: the name holds a tag, the test's suite
  // and name, and the pid.
  void Enter(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = (std::filesystem::temp_directory_path() /
             ("talx1_" + tag + "_" + info->test_suite_name() + "_" + info->name() + "_" +
              std::to_string(getpid())))
                .string();
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    platform::SetStartDirectory(path_);
    platform::InitFiles();
  }
  void Leave() {
    platform::SetStartDirectory("");
    platform::InitFiles();
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace testutil
