// What the value-table and polyline tests share: a fresh current directory
// (scratch files and data files go there) and the evaluator and default
// formulas the kinds are built from.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "formula/evaluator.h"
#include "objects/default_formulas.h"
#include "platform/files.h"
#include "stats/value_table.h"

namespace tabletest {

class InFreshDir : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = (std::filesystem::temp_directory_path() /
            ("talx1_tables_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
             std::to_string(getpid())))
               .string();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    platform::SetStartDirectory(dir_);
    platform::InitFiles();
    formula::InitEvaluator();
    objects::InitDefaultFormulas();
    stats::RegisterTableKinds();
  }
  void TearDown() override {
    platform::SetStartDirectory("");
    platform::InitFiles();
    std::filesystem::remove_all(dir_);
  }
  std::string Put(const std::string& name, const std::string& text) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
    return dir_ + "/" + name;
  }
  size_t FileCount() const {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_)) ++n;
    return n;
  }
  std::string dir_;
};

}  // namespace tabletest
