// "Площадь по точкам" through the real program: a rectangle picked on the
// cleared picture, filled by a click, counted with the weight 1 and with a
// weight formula (typed with Y on the keypad, the key put back afterwards).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pointing_util.h"
#include "ui/formula_window.h"
#include "ui/messages.h"

namespace {

using M = ui::MsgId;
using e2e::Real;

class Area : public e2e::Pointing {
 protected:
  // Picks the world rectangle [1, 3] x [1, 3] and fills it by a click.
  void PickAndFill() {
    const objects::ScaleState& s = Scale();
    auto col = [&](Real x) { return ScreenXOf(objects::ScreenX(s.window, s.W, x)); };
    auto row = [&](Real y) { return ScreenYOf(objects::ScreenY(s.window, s.H, y)); };
    ASSERT_TRUE(d.Key("F7"));
    Menu(3, 6);
    ASSERT_TRUE(d.Click(col(1), row(1)));
    ASSERT_TRUE(d.Click(col(3), row(3)));
    ASSERT_TRUE(d.Key("Enter"));
    ASSERT_TRUE(d.Click(col(2.5L), row(1.5L)));
    EXPECT_EQ(d.Pixel(col(2.5L), row(1.5L)), 14);
    ASSERT_TRUE(d.Key("Esc"));  // the weight prompt opens
  }
  std::string Result(size_t mark) {
    for (const auto& t : d.TextsSince(mark))
      if (t.text.rfind("S=", 0) == 0) return t.text.substr(2);
    return "";
  }
};

TEST_F(Area, TheFilledRectangleMeasuresItsArea) {
  PickAndFill();
  EXPECT_EQ(ui::KeypadKey(7, 0), "Y");
  const size_t mark = d.Mark();
  ASSERT_TRUE(d.Key("Enter"));  // the proposed weight 1
  const std::string s = Result(mark);
  ASSERT_FALSE(s.empty());
  EXPECT_NEAR(std::stod(s), 4, 0.2);
  EXPECT_TRUE(Drew(mark, ui::MsgUtf8(M::kAreaTitle)));
  ASSERT_TRUE(d.Key("Enter"));
  EXPECT_EQ(ui::KeypadKey(7, 0), "E");
}

TEST_F(Area, AWeightFormulaInXAndY) {
  PickAndFill();
  ASSERT_TRUE(d.Type("X*Y"));  // the first key replaces the proposed "1"
  const size_t mark = d.Mark();
  ASSERT_TRUE(d.Key("Enter"));
  // The integral of x y over [1, 3]^2 is 16.
  const std::string s = Result(mark);
  ASSERT_FALSE(s.empty());
  EXPECT_NEAR(std::stod(s), 16, 1);
  ASSERT_TRUE(d.Key("Enter"));
}

TEST_F(Area, EscAtTheWeightEndsWithoutAResult) {
  PickAndFill();
  const size_t mark = d.Mark();
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_EQ(Result(mark), "");
  EXPECT_EQ(ui::KeypadKey(7, 0), "E");
}

}  // namespace
