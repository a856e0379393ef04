// What the hatching and the arc highlight draw, computed without the screen.
#include <gtest/gtest.h>

#include <memory>

#include "analysis/arc_length.h"
#include "analysis/hatch.h"
#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "objects/explicit_function.h"

namespace {

using analysis::Real;

// Checks the geometry planned for hatching and arc highlighting, plus the distance formula and its
// readout, by comparing computed values instead of pixels. The helper here starts the evaluator,
// then compiles a function and its two domain limits from text. The tests pass the resulting
// object to the planners with a fixed window, and choose domains so that the function, its domain
// or the window does the cutting.
std::unique_ptr<objects::ExplicitFunction> Function(const char* y, const char* a, const char* b) {
  formula::InitEvaluator();
  formula::FormulaCode f, fa, fb;
  EXPECT_TRUE(formula::CompileText(y, f));
  EXPECT_TRUE(formula::CompileText(a, fa));
  EXPECT_TRUE(formula::CompileText(b, fb));
  return std::make_unique<objects::ExplicitFunction>(f, fa, fb, 11);
}

// Symmetric about the origin, so the axes fall in the middle of the 360 by 400 area, at column 180
// and row 200.
const objects::Window kWindow{-5, 5, -5, 5};
constexpr int kW = 360, kH = 400;

TEST(Hatch, StrokesEveryFourthColumnWhereDefined) {
  const auto f = Function("SQRT(X)", "-5", "5");
  const auto strokes = analysis::HatchStrokes(-1, 1, *f, kWindow, kW, kH);
  // Stops the test here if the list is empty, because front() below needs an element.
  ASSERT_FALSE(strokes.empty());
  // Nothing left of x = 0, where the root is undefined; the axes' pixels in each.
  EXPECT_GE(strokes.front().c, objects::ScreenX(kWindow, kW, 0));
  for (size_t i = 1; i < strokes.size(); ++i) EXPECT_EQ(strokes[i].c - strokes[i - 1].c, 4);
  EXPECT_EQ(strokes.front().c0, 180);
  EXPECT_EQ(strokes.front().r0, 200);
  // Beyond the domain or the window: nothing.
  EXPECT_TRUE(analysis::HatchStrokes(6, 7, *f, kWindow, kW, kH).empty());
  // The domain now covers 20 to 30, so only the window can exclude the strokes.
  const auto wide = Function("X", "-50", "50");
  EXPECT_TRUE(analysis::HatchStrokes(20, 30, *wide, kWindow, kW, kH).empty());
}

TEST(Hatch, RadiiOfFarRowsAreTakenInIntAndHeld) {
  // Kind 2 takes the distance to the axis row as vertical radius and a quarter of it as
  // horizontal: 200 - 40 = 160 and 40. Kind 3 takes the distance to the axis column and a sixth of
  // it: 180 - 100 = 80 and 13. At 60000 apart the smaller radii are 15000 and 10000, worked out
  // from the full distance, while the larger is held at the maximum. Kind 1 has no ellipse.
  struct Case {
    analysis::HatchStroke s;
    int kind;
    analysis::StrokeEllipse want;
  } cases[] = {
      {{100, 40, 180, 200}, 2, {100, 200, 40, 160}},
      {{100, 40, 180, 200}, 3, {180, 40, 80, 13}},
      // A row held at -30000 against an axis held at +30000: 60000 apart.
      {{100, -30000, 180, 30000}, 2, {100, 30000, 15000, analysis::kMaxStrokeRadius}},
      {{-30000, 40, 30000, 200}, 3, {30000, 40, analysis::kMaxStrokeRadius, 10000}},
      {{100, 40, 180, 200}, 1, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(analysis::StrokeEllipseOf(c.s, c.kind), c.want) << c.kind;
}

TEST(HighlightArc, NoChordOrCircleAtAnUndefinedEnd) {
  // The root is undefined at the start, -1, and defined at the end, 1, so only the end gets a
  // circle.
  const auto f = Function("SQRT(X)", "-1", "1");
  const analysis::ArcHighlight h = analysis::PlanHighlight(-1, 1, *f, kWindow, 25);
  EXPECT_FALSE(h.empty);
  EXPECT_FALSE(h.start_circle);
  EXPECT_TRUE(h.end_circle);
  EXPECT_EQ(h.end_x, 1);
  for (const objects::Segment& s : h.chords) {
    EXPECT_GE(s.x0, 0);
    // A chord touching an undefined point would carry the evaluator's huge undefined value and
    // fail this bound.
    EXPECT_LT(s.y0, 1e100L);
    EXPECT_LT(s.y1, 1e100L);
  }
  // An explicit function is cut to the window; outside it nothing is drawn.
  const auto wide = Function("X", "-50", "50");
  const analysis::ArcHighlight cut = analysis::PlanHighlight(-50, 50, *wide, kWindow, 25);
  EXPECT_EQ(cut.start_x, -5);
  EXPECT_EQ(cut.end_x, 5);
  // Cutting the range from 100 units to 10 leaves the requested number of chords unchanged.
  EXPECT_EQ(cut.chords.size(), 25u);
  EXPECT_TRUE(analysis::PlanHighlight(20, 30, *wide, kWindow, 25).empty);
}

TEST(Distance, FormulaTextAndReadout) {
  // A negative centre coordinate turns into a plus, so the text never holds a double sign such as
  // x--1.
  EXPECT_EQ(analysis::DistanceFormulaText(-1, 2), "Sqrt((y-2)^2+(x+1)^2)");
  EXPECT_EQ(analysis::DistanceFormulaText(0.5L, -3), "Sqrt((y+3)^2+(x-0.5)^2)");
  formula::InitEvaluator();
  formula::FormulaCode f;
  ASSERT_TRUE(formula::CompileText(analysis::DistanceFormulaText(0, 0), f));
  // From the origin to (3, 4): the root of 16 + 9 is 5.
  EXPECT_EQ(analysis::DistanceReadout(f, 3, 4), "r=5");
}

}  // namespace
