// The budget of the walk of one curve and its progress reports: the curves
// of the examples (polar, parametric, explicit, a value table's polynomial)
// end well within the budget at 500 plot points, a long walk is cut short
// after it (what it walked is a prefix of the whole walk, bit for bit), the
// walks across the edges of a domain count towards it, Esc still ends a walk
// at once, and the reports come between blocks of steps.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "objects/explicit_function.h"
#include "objects/parametric_curve.h"
#include "objects/plot_curve.h"
#include "objects/polar_function.h"
#include "objects/scale.h"
#include "stats/value_table.h"

namespace {

using formula::FormulaCode;
using formula::Real;
using objects::CurvePlan;
using objects::GraphObject;
using objects::Segment;
using objects::WalkEnd;

FormulaCode Compiled(const char* text) {
  FormulaCode f;
  EXPECT_TRUE(formula::CompileText(text, f)) << text;
  return f;
}

std::unique_ptr<GraphObject> Polar(const char* r, const char* a, const char* b) {
  return std::make_unique<objects::PolarFunction>(Compiled(r), Compiled(a), Compiled(b), 11);
}
std::unique_ptr<GraphObject> Parametric(const char* x, const char* y, const char* a,
                                        const char* b) {
  return std::make_unique<objects::ParametricCurve>(Compiled(y), Compiled(x), Compiled(a),
                                                    Compiled(b), 11);
}
std::unique_ptr<GraphObject> Explicit(const char* y, const char* a, const char* b) {
  return std::make_unique<objects::ExplicitFunction>(Compiled(y), Compiled(a), Compiled(b), 11);
}

// The plan of a plot of the object alone in the automatic scale.
CurvePlan AutoPlan(const GraphObject& o, int N) {
  const objects::Extent e = objects::ComputeExtent(o, N);
  const objects::Window w = objects::ScaleFromExtents({&e, 1}, 361, 401);
  return objects::PlanCurve(o, w, N);
}

bool Same(const Segment& a, const Segment& b) {
  auto same = [](Real u, Real v) { return std::memcmp(&u, &v, 10) == 0; };
  return same(a.x0, b.x0) && same(a.y0, b.y0) && same(a.x1, b.x1) && same(a.y1, b.y1) &&
         a.continues == b.continues;
}

TEST(PlotBudget, TheCurvesOfTheExamplesEndWellWithinIt) {
  formula::InitEvaluator();
  std::vector<std::unique_ptr<GraphObject>> curves;
  curves.push_back(Polar("1", "-5", "5"));    // the unit circle traced 1.6 times
  curves.push_back(Polar("F", "0", "6.28"));  // the spiral
  curves.push_back(Polar("F", "-5", "5"));    // the default polar object
  curves.push_back(Polar("SIN(3*F)", "0", "2*PI"));
  curves.push_back(Polar("1/F", "-20", "20"));
  curves.push_back(Polar("SQRT(COS(2*F))", "0", "2*PI"));  // edges of the domain
  curves.push_back(Parametric("COS(T)", "SIN(T)", "0", "2*PI"));
  curves.push_back(Parametric("T^2", "T", "-2", "2"));
  curves.push_back(Parametric("T", "T", "-5", "5"));  // the default parametric object
  curves.push_back(Parametric("T-SIN(T)", "1-COS(T)", "0", "20"));
  curves.push_back(Parametric("SIN(2*T)", "COS(3*T)", "0", "2*PI"));
  for (const char* y : {"X", "SIN(X)/X", "1/X", "TG(X)", "EXP(X)", "SQRT(X)", "LN(X)", "SIN(1/X)",
                        "10^99*X", "SQRT(1-X*X)", "INT(X)"})
    curves.push_back(Explicit(y, "-5", "5"));
  // A value table's polynomial of degree 3 through six points.
  auto table = std::make_unique<stats::TableObject>(11);
  objects::TablePointArray points{};
  const Real xs[] = {-3, -1, 0, 2, 3.5L, 6}, ys[] = {4, -2, 1, 0.5L, 7, -3};
  for (size_t i = 0; i < 6; ++i) points[i + 1] = {xs[i], ys[i]};
  ASSERT_TRUE(table->AdoptTable(points, 6, 3));
  curves.push_back(std::move(table));
  for (const auto& o : curves) {
    CurvePlan plan = AutoPlan(*o, 500);
    EXPECT_EQ(plan.budget, objects::kWalkBudget);
    // A twentieth of the budget is enough.
    plan.budget = objects::kWalkBudget / 20;
    WalkEnd end = WalkEnd::kStopped;
    objects::SampleCurve(*o, plan, {}, nullptr, &end);
    EXPECT_EQ(end, WalkEnd::kComplete) << o->Caption();
  }
}

TEST(PlotBudget, ALongWalkIsCutShortAfterItsBudgetWithWhatItReached) {
  formula::InitEvaluator();
  // r = 1 over -5..1e8: some 5e10 steps at 500 plot points.
  const auto circle = Polar("1", "-5", "1E+8");
  CurvePlan plan = AutoPlan(*circle, 500);
  plan.budget = 10 * objects::kWalkBlock;
  int steps = 0;
  std::vector<double> done;
  std::vector<Segment> cut;
  const WalkEnd end = objects::SampleCurve(
      *circle, plan,
      [&steps] {
        ++steps;
        return false;
      },
      [&cut](const Segment& s) { cut.push_back(s); },
      [&done, &plan](double d, double total) {
        EXPECT_EQ(total, static_cast<double>(plan.tB - plan.tA));
        done.push_back(d);
      });
  EXPECT_EQ(end, WalkEnd::kCutShort);
  EXPECT_EQ(steps, 10 * objects::kWalkBlock) << "the curve has no edge: one step a step";
  // One report after each block but the last, the parameter further on each time.
  ASSERT_EQ(done.size(), 9u);
  for (size_t i = 0; i < done.size(); ++i) {
    EXPECT_NEAR(done[i], static_cast<double>(plan.h0) * objects::kWalkBlock * (i + 1), 1e-6);
  }
  // What was walked is the start of a longer walk, bit for bit, without a
  // closing segment to the end of the interval.
  CurvePlan longer = plan;
  longer.budget = 2 * plan.budget;
  bool completed = true;
  const std::vector<Segment> more = objects::SampleCurve(*circle, longer, {}, &completed);
  EXPECT_FALSE(completed);
  ASSERT_GT(more.size(), cut.size());
  ASSERT_EQ(cut.size(), static_cast<size_t>(steps));
  for (size_t i = 0; i < cut.size(); ++i) ASSERT_TRUE(Same(cut[i], more[i])) << i;
}

TEST(PlotBudget, TheWalksAcrossTheEdgesCountAndEscStillEndsAtOnce) {
  formula::InitEvaluator();
  // An edge of the domain every few steps: each walk across one takes about
  // a hundred steps of its own.
  const auto petals = Polar("SQRT(SIN(300*F))", "0", "1E+6");
  CurvePlan plan = AutoPlan(*petals, 500);
  plan.budget = 20 * objects::kWalkBlock;
  int steps = 0;
  WalkEnd end = objects::SampleCurve(
      *petals, plan,
      [&steps] {
        ++steps;
        return false;
      },
      [](const Segment&) {});
  EXPECT_EQ(end, WalkEnd::kCutShort);
  EXPECT_LT(steps, plan.budget / 4) << "the edges' steps were not counted";

  steps = 0;
  end = objects::SampleCurve(
      *petals, plan, [&steps] { return ++steps == 5; }, [](const Segment&) {});
  EXPECT_EQ(end, WalkEnd::kStopped);
  EXPECT_EQ(steps, 5);
}

}  // namespace
