// The formula text of a circle and the radius through a point.
#include "geometry/circles.h"

#include <gtest/gtest.h>

#include "formula/compiler.h"
#include "formula/evaluator.h"

namespace {

TEST(Circles, FormulaTexts) {
  struct Case {
    geometry::Real x0, y0, r;
    const char* text;
  } cases[] = {
      {1, -2, 3, "(Y+2)^2+(X-1)^2-3^2"},
      {0, 0, 2, "(Y-0)^2+(X-0)^2-2^2"},
      {0, 0, -2, "(Y-0)^2+(X-0)^2-2^2"},                    // a negative radius by its magnitude
      {-0.5L, 1e-6L, 0, "(Y-1.00E-0006)^2+(X+0.5)^2-0^2"},  // R = 0: both picks at one pixel
  };
  for (const Case& c : cases) {
    const std::string t = geometry::CircleFormulaText(c.x0, c.y0, c.r);
    EXPECT_EQ(t, c.text);
    formula::FormulaCode f;
    EXPECT_TRUE(formula::CompileText(t, f)) << t;
  }
  // The compiled circle is zero on the circle.
  formula::FormulaCode f;
  ASSERT_TRUE(formula::CompileText(geometry::CircleFormulaText(1, -2, 3), f));
  EXPECT_EQ(formula::EvaluateFormula(4, -2, f), 0);
}

TEST(Circles, RadiusThroughAPoint) {
  EXPECT_EQ(geometry::CircleRadius(1, 1, 4, 5), 5);
  EXPECT_EQ(geometry::CircleRadius(2, 3, 2, 3), 0);
}

}  // namespace
