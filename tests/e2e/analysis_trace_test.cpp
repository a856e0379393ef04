// Running the point along the current object inside the graph cursor (Tab
// in F9) through the real program: the strip shows the formula's value and
// the increment rule's derivative at the column, the arrow sits on the
// curve, ← and → step, the page steps and clicks move it, the strip says
// where the object has no value; a curve steps by its parameter; Tab and
// Esc go back to the free cursor; without a curve Tab says so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/evaluator.h"
#include "formula/format_number.h"
#include "pointing_util.h"
#include "ui/messages.h"

namespace {

using formula::FormatNumber;
using formula::Real;
using M = ui::MsgId;

std::string Utf8(M id) {
  return std::string(ui::MsgUtf8(id));
}
std::string FirstLine(M id) {
  const std::string s = Utf8(id);
  return s.substr(0, s.find('\r'));
}

class Trace : public e2e::Pointing {
 protected:
  Real WorldX(int column) { return objects::WorldX(Scale().window, Scale().W, column); }
  // The strip over column c of the y(x) in slot 1.
  std::string Expected(int column) {
    const formula::FormulaCode& f = Slot(1)->Formula;
    const Real x = WorldX(column);
    return "x=" + FormatNumber(x) + " y=" + FormatNumber(formula::EvaluateFormula(x, 0, f)) +
           " y'=" + FormatNumber(formula::FormulaDerivative(x, f));
  }
  int RowOf(int column) {
    const Real y = formula::EvaluateFormula(WorldX(column), 0, Slot(1)->Formula);
    return objects::ScreenY(Scale().window, Scale().H, y);
  }
  std::string Free(int column, int row) {
    const objects::WorldPoint p =
        objects::PixelToWorld(Scale().window, Scale().W, Scale().H, column, row);
    return "x=" + FormatNumber(p.x) + " y=" + FormatNumber(p.y);
  }
};

TEST_F(Trace, AlongSinXTheStripShowsTheValueAndTheDerivativeAtTheColumn) {
  NewFunction("SIN(X)");
  ASSERT_TRUE(d.Key("F5"));
  const std::vector<int> before = Picture();
  const int c = Scale().W / 2;
  ASSERT_TRUE(d.Key("F9"));
  size_t mark = d.Mark();
  EXPECT_EQ(StripAfter("Tab"), Expected(c));
  EXPECT_TRUE(Drew(mark, FirstLine(M::kTraceHint)));
  // The arrow's tip on the curve: its diagonal stroke XORs the pixels below
  // and right of the point.
  const int r = RowOf(c);
  EXPECT_NE(d.Pixel(ScreenXOf(c + 2), ScreenYOf(r + 2)), before[0]);
  EXPECT_EQ(StripAfter("Right"), Expected(c + 1));
  EXPECT_EQ(StripAfter("Right"), Expected(c + 2));
  EXPECT_EQ(StripAfter("Shift-Left"), Expected(c - 6));
  EXPECT_EQ(StripAfter("Up"), Expected(c - 6)) << "the row is the curve's";
  EXPECT_EQ(StripAfterClick(ScreenXOf(40), ScreenYOf(5)), Expected(40));
  // Tab: the free cursor from the point on the curve.
  mark = d.Mark();
  EXPECT_EQ(StripAfter("Tab"), Free(40, RowOf(40)));
  EXPECT_EQ(StripAfter("Right"), Free(41, RowOf(40)));
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_EQ(Picture(), before) << "nothing left on the picture";
  EXPECT_EQ(StripAfter("Right"), "");  // back on the menu bar
}

TEST_F(Trace, EscGoesBackToTheFreeCursorAndAClickOutsideEndsIt) {
  NewFunction("SQRT(X)");
  const int c = Scale().W / 2;
  Scale().window = {Real(-c), Real(Scale().W - c), -5, 5};  // column c is x = 0
  ASSERT_EQ(WorldX(c), 0);
  ASSERT_TRUE(d.Key("F9"));
  EXPECT_EQ(StripAfter("Tab"),
            Expected(c).substr(0, Expected(c).find(" y'=")) + " y'=" + Utf8(M::kStripUndefined))
      << "SQRT has no increment at 0";
  // Left of 0 the object has no value: the arrow stays in the row it had.
  EXPECT_EQ(StripAfter("Left"),
            "x=" + FormatNumber(WorldX(c - 1)) + " y=" + Utf8(M::kStripUndefined));
  EXPECT_EQ(StripAfter("Esc"), Free(c - 1, RowOf(c)));
  EXPECT_EQ(StripAfter("Tab"),
            "x=" + FormatNumber(WorldX(c - 1)) + " y=" + Utf8(M::kStripUndefined));
  ASSERT_TRUE(d.Click(500, 300));  // outside the graph area: the command ends
  EXPECT_EQ(StripAfter("Right"), "");
}

TEST_F(Trace, APolarCurveStepsByItsParameter) {
  ASSERT_TRUE(d.Key("Alt-F"));
  NewFunction("1", "0", "2*PI");
  const objects::GraphObject& o = *Slot(1);
  // The plot's step: 2 pi / 100 with the window -5..5 wider than the interval.
  ASSERT_EQ(Scale().PlotPoints, 100);
  const Real h = o.DomainMax() / 100;
  auto expected = [&](Real t) {
    return "f=" + FormatNumber(t) + " x=" + FormatNumber(o.PointX(t)) +
           " y=" + FormatNumber(o.PointY(t));
  };
  ASSERT_TRUE(d.Key("F9"));
  ASSERT_TRUE(d.Key("Tab"));
  // A click on the point (1, 0) starts at f = 0, the first step with that pixel.
  const objects::Pixel one = objects::WorldToPixel(Scale().window, Scale().W, Scale().H, 1, 0);
  EXPECT_EQ(StripAfterClick(ScreenXOf(one.column), ScreenYOf(one.row)), expected(0));
  EXPECT_EQ(StripAfter("Right"), expected(h));
  EXPECT_EQ(StripAfter("Right"), expected(2 * h));
  EXPECT_EQ(StripAfter("Shift-Right"), expected(10 * h));
  EXPECT_EQ(StripAfter("Shift-Left"), expected(2 * h));
  EXPECT_EQ(StripAfter("Shift-Left"), expected(0)) << "held at the start of the interval";
  ASSERT_TRUE(d.Key("Esc"));
  ASSERT_TRUE(d.Key("Esc"));
}

TEST_F(Trace, WithoutACurveTabSaysSoAndTheCursorGoesOn) {
  // An empty slot, then a relation.
  ASSERT_TRUE(d.Key("F9"));
  size_t mark = d.Mark();
  ASSERT_TRUE(d.Key("Tab"));
  EXPECT_TRUE(Drew(mark, FirstLine(M::kTraceNoCurveHint)));
  const int c = Scale().W / 2, r = Scale().H / 2;
  EXPECT_EQ(StripAfter("Right"), Free(c + 1, r));
  ASSERT_TRUE(d.Key("Esc"));
  NewRelation("X*X+Y*Y-1");
  mark = d.Mark();
  ASSERT_TRUE(d.Key("F9"));
  // The hint names Tab.
  EXPECT_TRUE(Drew(mark, Utf8(M::kCursorTraceLine)));
  mark = d.Mark();
  ASSERT_TRUE(d.Key("Tab"));
  EXPECT_TRUE(Drew(mark, FirstLine(M::kTraceNoCurveHint)));
  ASSERT_TRUE(d.Key("Esc"));
  EXPECT_EQ(StripAfter("Right"), "");
}

}  // namespace
