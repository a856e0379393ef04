// ReadNumberField over text files: every field a formula, any other
// character a separator.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formula/evaluator.h"
#include "platform/files.h"

namespace formula {
namespace {

constexpr Real U = UndefinedValue;

class ReadNumberField : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/talx1-numbers-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    platform::InitFiles();
    InitEvaluator();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Every value read up to and including the first UndefinedValue after the
  // last number, with the error code of each read.
  std::vector<Real> ReadAll(const std::string& bytes, int max_reads = 12) {
    const std::string name = dir_ + "/data.txt";
    std::ofstream(name, std::ios::binary) << bytes;
    platform::TextFile file;
    EXPECT_EQ(file.Open(name), 0);
    std::vector<Real> values;
    for (int i = 0; i < max_reads; ++i) {
      Real v = -1;
      EXPECT_EQ(formula::ReadNumberField(file, v), 0);
      values.push_back(v);
      if (v == U && file.Eof()) break;
    }
    return values;
  }

  std::string dir_;
};

TEST_F(ReadNumberField, Files) {
  const struct {
    const char* bytes;
    std::vector<Real> values;
  } cases[] = {
      {"  12.5;3", {12.5L, 3, U}},  // the last character of the file ends a field too
      {"127", {127, U}},
      {"1,2;3 x 4/2 5e+0", {1, 2, 3, 2, 5, U}},  // x separates; 4/2 and 5e+0 are formulas
      {"1..2", {U}},                             // not a formula
      {"1..2 7", {U, 7, U}},                     // ... and the next field is still read
      {"", {U}},
      {"abc\r\n", {U}},
      {"2.5E-3\n1e+5\n-4\n", {0.0025L, 100000, -4, U}},
      {"1/0", {UndefinedResult, U}},  // compiles, has no value
      {"E", {U}},                     // a lone E is no number
  };
  for (const auto& c : cases) {
    const std::vector<Real> got = ReadAll(c.bytes);
    ASSERT_EQ(got.size(), c.values.size()) << c.bytes;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i], c.values[i]) << c.bytes << " field " << i;
    }
  }
}

TEST_F(ReadNumberField, LongFieldIsCutNotLost) {
  // A field longer than a string holds: its first 255 characters are the
  // formula (a literal keeps its first 20 digits), the rest is consumed with it.
  const std::vector<Real> got = ReadAll("1" + std::string(300, '0') + " 6");
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], 1e19L);
  EXPECT_EQ(got[1], 6);
}

TEST_F(ReadNumberField, ClosedFileReportsItsError) {
  platform::TextFile file;
  Real v = 0;
  EXPECT_NE(formula::ReadNumberField(file, v), 0);
  EXPECT_EQ(v, U);
}

}  // namespace
}  // namespace formula
