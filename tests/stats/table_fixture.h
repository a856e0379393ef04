// What the value-table and polyline tests share: a fresh current directory
// (scratch files and data files go there) and the evaluator and default
// formulas the kinds are built from.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../work_dir.h"
#include "formula/evaluator.h"
#include "objects/default_formulas.h"
#include "platform/files.h"
#include "stats/value_table.h"

namespace tabletest {

class InFreshDir : public ::testing::Test {
 protected:
  void SetUp() override {
    work_.Enter("tables");
    dir_ = work_.path();
    formula::InitEvaluator();
    objects::InitDefaultFormulas();
    stats::RegisterTableKinds();
  }
  void TearDown() override { work_.Leave(); }
  std::string Put(const std::string& name, const std::string& text) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
    return dir_ + "/" + name;
  }
  size_t FileCount() const {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_)) ++n;
    return n;
  }
  testutil::WorkDir work_;
  std::string dir_;
};

}  // namespace tabletest
