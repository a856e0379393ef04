// The points of a trace along an object and the strip text: over a column
// the object's value at that column's x, on the curve's pixel, with the
// increment rule's derivative for a y(x); along a parameter the plot's own
// steps; the nearest step to a pixel; what is undefined.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/format_number.h"
#include "objects/curve_trace.h"
#include "objects/default_formulas.h"
#include "objects/explicit_function.h"
#include "objects/parametric_curve.h"
#include "objects/polar_function.h"
#include "objects/relation.h"
#include "ui/messages.h"

namespace {

using formula::FormatNumber;
using formula::FormulaCode;
using formula::Real;
using objects::TraceStepping;

constexpr int W = 374, H = 280;  // a graph area of the VGA screen's size
const objects::Window kWindow{-5, 5, -2, 2};

FormulaCode Compiled(const char* text) {
  FormulaCode f;
  EXPECT_TRUE(formula::CompileText(text, f)) << text;
  return f;
}

std::string Undefined() {
  return std::string(ui::Msg(ui::MsgId::kStripUndefined));
}

class Trace : public ::testing::Test {
 protected:
  void SetUp() override {
    formula::InitEvaluator();
    objects::InitDefaultFormulas();
  }
  static objects::ExplicitFunction Function(const char* y, const char* a = "-5",
                                            const char* b = "5") {
    return objects::ExplicitFunction(Compiled(y), Compiled(a), Compiled(b), 11);
  }
};

TEST_F(Trace, OverAColumnThePointIsTheFormulasValueThereOnTheCurve) {
  const objects::ExplicitFunction sine = Function("SIN(X)");
  for (int column : {0, 1, 37, W / 2, W - 1, W}) {
    const objects::TracePoint p = objects::ColumnPoint(sine, kWindow, W, H, column);
    const Real x = objects::WorldX(kWindow, W, column);
    ASSERT_TRUE(p.defined) << column;
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, formula::EvaluateFormula(x, 0, sine.Formula));
    EXPECT_EQ(p.pixel, objects::WorldToPixel(kWindow, W, H, x, p.y)) << "on the curve";
    EXPECT_EQ(p.pixel.column, column);
    ASSERT_TRUE(p.with_derivative);
    EXPECT_EQ(p.derivative, formula::FormulaDerivative(x, sine.Formula));
    EXPECT_EQ(
        objects::TraceText(sine, p, TraceStepping::kColumn),
        "x=" + FormatNumber(x) + " y=" + FormatNumber(p.y) + " y'=" + FormatNumber(p.derivative));
  }
  // Column 187 of -5..5 over 374 columns is x = 0, where the central
  // difference of SIN is sin(h)/h, 1 - h*h/6.
  const objects::TracePoint origin = objects::ColumnPoint(sine, kWindow, W, H, W / 2);
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.pixel.row, H / 2);
  EXPECT_EQ(FormatNumber(origin.derivative), "0.999999998");
}

TEST_F(Trace, WhereTheObjectHasNoValueTheStripSaysSo) {
  // Outside the interval, and where the formula is undefined.
  const objects::ExplicitFunction half = Function("X", "0", "5");
  const objects::TracePoint left = objects::ColumnPoint(half, kWindow, W, H, 10);
  EXPECT_FALSE(left.defined);
  EXPECT_FALSE(left.with_derivative);
  EXPECT_EQ(objects::TraceText(half, left, TraceStepping::kColumn),
            "x=" + FormatNumber(left.x) + " y=" + Undefined());
  EXPECT_TRUE(objects::ColumnPoint(half, kWindow, W, H, W / 2).defined) << "x = 0 is inside";

  const objects::ExplicitFunction root = Function("SQRT(X)");
  EXPECT_FALSE(objects::ColumnPoint(root, kWindow, W, H, 10).defined);
  const objects::ExplicitFunction pole = Function("1/(X-1)");
  EXPECT_FALSE(objects::ColumnPoint(pole, {0, 2, -2, 2}, 2, H, 1).defined);  // x = 1

  // SQRT(X) at x = 0.00005 has a value, but the increment rule's derivative
  // needs it at x - 0.0001 too.
  const objects::ExplicitFunction root_from_0 = Function("SQRT(X)", "0", "5");
  const objects::TracePoint p = objects::ColumnPoint(root_from_0, {0.00005L, 1, -2, 2}, 1, H, 0);
  ASSERT_TRUE(p.defined);
  ASSERT_TRUE(p.with_derivative);
  EXPECT_FALSE(formula::IsDefined(p.derivative));
  EXPECT_EQ(objects::TraceText(root_from_0, p, TraceStepping::kColumn),
            "x=" + FormatNumber(p.x) + " y=" + FormatNumber(p.y) + " y'=" + Undefined());
}

TEST_F(Trace, WhichObjectsArePassedHowAndNone) {
  const objects::ExplicitFunction f = Function("X");
  const objects::PolarFunction r(Compiled("1"), Compiled("0"), Compiled("2*PI"), 5);
  const objects::ParametricCurve c(Compiled("T"), Compiled("T"), Compiled("0"), Compiled("1"), 5);
  const objects::Relation g(Compiled("X*X+Y*Y-1"), Compiled("-5"), Compiled("5"), 5);
  EXPECT_EQ(objects::SteppingOf(&f), TraceStepping::kColumn);
  EXPECT_EQ(objects::SteppingOf(&r), TraceStepping::kParameter);
  EXPECT_EQ(objects::SteppingOf(&c), TraceStepping::kParameter);
  EXPECT_EQ(objects::SteppingOf(&g), TraceStepping::kNone);
  EXPECT_EQ(objects::SteppingOf(nullptr), TraceStepping::kNone);
}

TEST_F(Trace, AlongAParameterTheStepsAreThePlotsOwn) {
  // The unit circle over 0..2 pi with 100 points: steps of 2 pi / 100,
  // the last one at 2 pi itself.
  const objects::PolarFunction circle(Compiled("1"), Compiled("0"), Compiled("2*PI"), 5);
  const objects::TraceSteps s = objects::PlanTraceSteps(circle, kWindow, 100);
  EXPECT_EQ(s.tA, 0);
  EXPECT_EQ(s.tB, circle.DomainMax());
  EXPECT_EQ(s.h, circle.DomainMax() / 100);
  EXPECT_EQ(s.last, 100);
  EXPECT_EQ(objects::StepParameter(s, 0), 0);
  EXPECT_EQ(objects::StepParameter(s, 25), 25 * s.h);
  EXPECT_EQ(objects::StepParameter(s, 100), s.tB);
  EXPECT_EQ(objects::StepParameter(s, 1000), s.tB) << "held at the end";

  const objects::TracePoint p = objects::StepPoint(circle, s, kWindow, W, H, 25);
  ASSERT_TRUE(p.defined);
  EXPECT_EQ(p.x, circle.PointX(25 * s.h));
  EXPECT_EQ(p.y, circle.PointY(25 * s.h));
  EXPECT_EQ(p.pixel, objects::WorldToPixel(kWindow, W, H, p.x, p.y));
  EXPECT_FALSE(p.with_derivative);
  EXPECT_EQ(objects::TraceText(circle, p, TraceStepping::kParameter),
            "f=" + FormatNumber(p.t) + " x=" + FormatNumber(p.x) + " y=" + FormatNumber(p.y));

  // A window narrower than the interval makes the step finer, as the plot does.
  const objects::ParametricCurve line(Compiled("T"), Compiled("T"), Compiled("0"), Compiled("100"),
                                      5);
  const objects::TraceSteps fine = objects::PlanTraceSteps(line, kWindow, 100);
  EXPECT_EQ(fine.h, Real(10) / 100);
  EXPECT_EQ(fine.last, 1000);
  // An interval too long for its step is covered in kMaxTraceSteps steps.
  const objects::ParametricCurve huge(Compiled("T"), Compiled("T"), Compiled("0"),
                                      Compiled("1E+15"), 5);
  const objects::TraceSteps capped = objects::PlanTraceSteps(huge, kWindow, 100);
  EXPECT_EQ(capped.last, objects::kMaxTraceSteps);
  EXPECT_EQ(objects::StepParameter(capped, capped.last), capped.tB);
}

TEST_F(Trace, TheNearestStepAndTheUndefinedPointsOfACurve) {
  const objects::PolarFunction circle(Compiled("1"), Compiled("0"), Compiled("2*PI"), 5);
  const objects::TraceSteps s = objects::PlanTraceSteps(circle, kWindow, 100);
  // The pixel of step 30 is nearest to itself.
  const objects::Pixel at = objects::StepPoint(circle, s, kWindow, W, H, 30).pixel;
  const long long nearest = objects::NearestStep(circle, s, kWindow, W, H, at);
  EXPECT_EQ(objects::StepPoint(circle, s, kWindow, W, H, nearest).pixel, at);
  EXPECT_NEAR(double(nearest), 30, 1);  // a neighbour may share the pixel

  // r = 1/(F-1) is undefined at f = 1 only: the strip says so for x and y.
  const objects::PolarFunction pole(Compiled("1/(F-1)"), Compiled("0"), Compiled("2"), 5);
  const objects::TraceSteps t = objects::PlanTraceSteps(pole, kWindow, 100);
  ASSERT_EQ(objects::StepParameter(t, 50), 1);
  const objects::TracePoint p = objects::StepPoint(pole, t, kWindow, W, H, 50);
  EXPECT_FALSE(p.defined);
  EXPECT_EQ(objects::TraceText(pole, p, TraceStepping::kParameter),
            "f=1 x=" + Undefined() + " y=" + Undefined());
  EXPECT_NE(
      objects::NearestStep(pole, t, kWindow, W, H, objects::WorldToPixel(kWindow, W, H, 0, 0)), 50)
      << "an undefined step is never the nearest";
}

}  // namespace
