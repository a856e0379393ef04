// Keys in the real program: a burst that reaches the window at once (a
// paste, keys 0 to 8 ms apart) arrives whole in the formula editor, the
// calculator and a value prompt, Enter included; closing the window shuts
// the program down in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "driver/driver.h"
#include "e2e_util.h"
#include "objects/slots.h"

namespace {

bool Drawn(const std::vector<platform::DrawnText>& texts, std::string_view text) {
  for (const auto& t : texts)
    if (t.text == text) return true;
  return false;
}

class Burst : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = e2e::FreshDir("burst");
    // An empty desktop: no title screen, no objects.
    std::ofstream(dir_ + "/TALX1.DSK", std::ios::binary)
        .write("\x00\xff\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12);
    ASSERT_TRUE(d.Start(e2e::Options({"VGA"}, dir_)));
  }
  void TearDown() override {
    d.Stop();
    std::filesystem::remove_all(dir_);
  }
  driver::Driver d;
  std::string dir_;
};

TEST_F(Burst, IntoTheFormulaEditorAndBothIntervalPrompts) {
  ASSERT_TRUE(d.Key("F4"));
  ASSERT_TRUE(d.TypeBurst("SIN(X)/X+123456789\r-PI\r2*PI\r"));
  const objects::GraphObject* o = objects::SlotObject(1);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->Formula.Text().View(), "SIN(X)/X+123456789");
  EXPECT_EQ(o->DomainMinExpr.formula.Text().View(), "-PI");
  EXPECT_NEAR(double(o->DomainMax()), 2 * 3.14159265358979, 1e-12);
}

TEST_F(Burst, IntoTheCalculator) {
  ASSERT_TRUE(d.Key("Alt-C"));
  const size_t mark = d.Mark();
  ASSERT_TRUE(d.TypeBurst("123456789+123456789\r"));
  EXPECT_TRUE(Drawn(d.TextsSince(mark), "2.46913578E+08"));
}

// The close button, and Alt-F4 where the window manager takes it, end the
// program through its shutdown, from inside a dialog too: the objects of the
// slots are destroyed and the exit code is 0.
TEST_F(Burst, ClosingTheWindowInTheEditorShutsDownInOrder) {
  ASSERT_TRUE(d.Key("F4"));
  ASSERT_TRUE(d.TypeBurst("X*X\r\r\r"));
  ASSERT_TRUE(objects::SlotObject(1));
  ASSERT_TRUE(d.Key("F4"));  // the formula window of the second object waits
  ASSERT_TRUE(d.Stop());
  EXPECT_EQ(d.ExitCode(), 0);
  EXPECT_EQ(objects::SlotObject(1), nullptr) << "the slots are destroyed at shutdown";
}

}  // namespace
