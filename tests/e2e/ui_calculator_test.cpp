// The toolkit inside the real program: the calculator from its shortcut and
// from the toolbar, the help topic of a pull-down item, and closing the
// window while a dialog is open.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "e2e_util.h"
#include "ui/help.h"
#include "ui/messages.h"

namespace {

constexpr int kH = 14;  // CellHeight on the VGA screen

bool Drawn(const std::vector<platform::DrawnText>& texts, std::string_view text) {
  for (const auto& t : texts)
    if (t.text == text) return true;
  return false;
}

class ToolkitInProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = e2e::WithEmptyDesktop(e2e::FreshDir("ui"));
    ASSERT_TRUE(d.Start(e2e::Options({"VGA"}, dir_)));
  }
  void TearDown() override {
    d.Stop();
    std::filesystem::remove_all(dir_);
  }
  int Depth() {
    const std::string s = d.State();
    const size_t at = s.find("\"windows\":{\"depth\":");
    return at == std::string::npos ? -1 : std::stoi(s.substr(at + 19));
  }
  // Computes 2*PI in the open calculator and leaves it.
  void Compute() {
    EXPECT_EQ(Depth(), 1);
    ASSERT_TRUE(d.Type("2*PI"));
    const size_t mark = d.Mark();
    ASSERT_TRUE(d.Key("Enter"));
    const auto texts = d.TextsSince(mark);
    EXPECT_TRUE(Drawn(texts, "6.283185307"));
    EXPECT_TRUE(Drawn(texts, ui::MsgUtf8(ui::MsgId::kAnswerTitle)));
    EXPECT_EQ(Depth(), 2);
    ASSERT_TRUE(d.Key("Enter"));
    ASSERT_TRUE(d.Key("Esc"));
    EXPECT_EQ(Depth(), 0);
    EXPECT_FALSE(d.Finished());
  }
  driver::Driver d;
  std::string dir_;
};

TEST_F(ToolkitInProgram, CalculatorFromAltC) {
  const size_t mark = d.Mark();
  ASSERT_TRUE(d.Key("Alt-C"));
  EXPECT_TRUE(Drawn(d.TextsSince(mark), ui::MsgUtf8(ui::MsgId::kFormulaTitle)));
  Compute();
}

TEST_F(ToolkitInProgram, CalculatorFromTheToolbar) {
  ASSERT_TRUE(d.Click(19, kH + 14 + 18 * 7 + 8));
  Compute();
}

TEST_F(ToolkitInProgram, F1InAPullDownAsksForTheItemsTopic) {
  ASSERT_TRUE(d.Key("Right"));
  ASSERT_TRUE(d.Key("Enter"));  // the second pull-down
  ASSERT_TRUE(d.Key("Down"));
  ASSERT_TRUE(d.Key("Down"));
  ASSERT_TRUE(d.Key("F1"));
  EXPECT_EQ(ui::HelpRequestLog().last_topic, 2 + 1 + 9);
  ASSERT_TRUE(d.Key("Esc"));
}

TEST_F(ToolkitInProgram, ClosingTheWindowInADialogEndsTheProgram) {
  ASSERT_TRUE(d.Key("Alt-C"));
  ASSERT_TRUE(d.Type("1/0"));
  ASSERT_TRUE(d.Key("Enter"));  // the message box waits
  EXPECT_TRUE(d.Stop());
  EXPECT_EQ(d.ExitCode(), 0);
}

}  // namespace
