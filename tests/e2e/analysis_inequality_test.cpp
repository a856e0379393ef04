// "Неравенство" and "С-ма нерав. y(x)>=0" through the real program: the
// sign list (starting on the previous choice), the value a, the red marks on
// the x axis, the root boxes and the asymptote warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pointing_util.h"
#include "ui/messages.h"

namespace {

using M = ui::MsgId;

class Inequality : public e2e::Pointing {
 protected:
  // Red marks left and right of the y axis, on the x axis row.
  std::pair<int, int> RedMarks() {
    const objects::ScaleState& s = Scale();
    const int axis_row = ScreenYOf(objects::ScreenY(s.window, s.H, 0));
    const int axis_column = ScreenXOf(objects::ScreenX(s.window, s.W, 0));
    int left = 0, right = 0;
    for (int x = kPlot.x1; x <= kPlot.x2; ++x) {
      if (d.Pixel(x, axis_row - 2) != 4) continue;
      (x < axis_column ? left : right) += 1;
    }
    return {left, right};
  }
};

TEST_F(Inequality, RootsOfASquareBelowZero) {
  NewFunction("X*X-1");
  ASSERT_TRUE(d.Key("F5"));
  Scale().AutoScale = false;
  Menu(2, 1);
  ASSERT_TRUE(d.Key("Enter"));             // "  Знак <  "
  const auto first = TextsAfter("Enter");  // a = 0
  EXPECT_TRUE(Has(first, ui::MsgUtf8(M::kRootTitle)));
  EXPECT_TRUE(Has(first, "x=-1"));
  EXPECT_FALSE(Has(first, ui::MsgUtf8(M::kAttention)));
  const auto second = TextsAfter("Enter");
  EXPECT_TRUE(Has(second, "x=1"));
  const auto after = TextsAfter("Enter");
  EXPECT_FALSE(Has(after, ui::MsgUtf8(M::kRootTitle)));
  const auto [left, right] = RedMarks();
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
}

TEST_F(Inequality, ThePoleOfAHyperbolaIsAnAsymptote) {
  NewFunction("1/X");
  ASSERT_TRUE(d.Key("F5"));
  Menu(2, 1);
  ASSERT_TRUE(d.Key("Down"));  // "  Знак >  "
  ASSERT_TRUE(d.Key("Enter"));
  const auto texts = TextsAfter("Enter");
  EXPECT_TRUE(Has(texts, ui::MsgUtf8(M::kAttention)));
  EXPECT_TRUE(Has(texts, ui::MsgUtf8(M::kAsymptote)));
  const auto after = TextsAfter("Enter");
  EXPECT_FALSE(Has(after, ui::MsgUtf8(M::kAsymptote))) << "one report";
  EXPECT_FALSE(Has(after, ui::MsgUtf8(M::kRootTitle)));
}

TEST_F(Inequality, TheSignListStartsOnThePreviousChoice) {
  NewFunction("X");
  Menu(2, 1);
  ASSERT_TRUE(d.Key("Down"));  // ">"
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Key("Enter"));  // a = 0: a root box at the sample 0
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Key("F7"));
  Menu(2, 1);
  ASSERT_TRUE(d.Key("Enter"));  // the list stands on ">"
  ASSERT_TRUE(d.Key("Enter"));
  ASSERT_TRUE(d.Key("Enter"));
  const auto [left, right] = RedMarks();
  EXPECT_EQ(left, 0);
  EXPECT_GT(right, 0);
}

TEST_F(Inequality, EscInTheListOrAtThePromptEndsTheCommand) {
  NewFunction("X");
  Menu(2, 1);
  ASSERT_TRUE(d.Key("Esc"));
  Menu(2, 1);
  ASSERT_TRUE(d.Key("Enter"));
  const auto texts = TextsAfter("Esc");
  EXPECT_FALSE(Has(texts, ui::MsgUtf8(M::kRootTitle)));
  EXPECT_EQ(RedMarks(), std::make_pair(0, 0));
}

TEST_F(Inequality, SystemOfTwoLines) {
  NewFunction("X+1");
  NewFunction("1-X");
  ASSERT_TRUE(d.Key("F5"));
  Scale().AutoScale = false;
  Menu(2, 5);
  const auto first = TextsAfter("Enter");
  EXPECT_TRUE(Has(first, "x=1"));
  ASSERT_TRUE(d.Key("Enter"));
  const auto [left, right] = RedMarks();
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
}

}  // namespace
