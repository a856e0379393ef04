// The plot of a relation on the default VGA window (-5..5 both ways, 100
// plot points, the real keyboard poll as the plot makes it), beside the bare cost
// of evaluating G at the very corners the scan asks for, with the same call:
//   Relation/Plot/G          PlotRelation: planning, the coarse and fine sign
//                            scans, the marked pixels drawn, the polls
//   Relation/Evaluate/G      the batch EvaluateFormula over every row of corners
//                            the scan evaluates
//   Relation/Ratio/G         both, in alternating blocks of the same run;
//                            reports ratio = plot / evaluate
// The counter "evaluations" is the number of corners a plot evaluates.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "objects/default_formulas.h"
#include "objects/plot_relation.h"
#include "objects/relation.h"
#include "objects/scale.h"
#include "objects/selection.h"
#include "platform/graphics.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/windows.h"

namespace {

using formula::Real;

constexpr const char* kRelations[2] = {"X^2+Y^2-4", "SIN(X*Y)-0.3"};

struct Row {
  std::vector<Real> xs;
  Real y;
};

struct Scene {
  std::unique_ptr<objects::Relation> relation;
  std::vector<Row> rows;  // the corners one plot evaluates
  size_t evaluations = 0;
};

// The scale a plot runs in; the other benchmarks' scale is put back after.
class DefaultScale {
 public:
  DefaultScale() : saved_(objects::Scale()) {
    objects::ScaleState& s = objects::Scale();
    s.window = objects::Window{};
    s.PlotPoints = 100;
    s.poll = ui::PollKeyOrClick;
  }
  ~DefaultScale() { objects::Scale() = saved_; }

 private:
  objects::ScaleState saved_;
};

Scene& SetUp(int which) {
  static Scene scenes[2];
  Scene& s = scenes[which];
  if (s.relation) return s;
  if (!platform::GraphActive()) {
    platform::InitGraph(platform::kDriverVGA, 2);
    ui::InitLook();
    ui::SetupLookForScreen();
    ui::InitInput();
    ui::InitWindows();
    formula::InitEvaluator();
    objects::InitSelection();
    objects::InitDefaultFormulas();
  }
  formula::FormulaCode g, a, b;
  formula::CompileText(kRelations[which], g);
  formula::CompileText("-5", a);
  formula::CompileText("5", b);
  s.relation = std::make_unique<objects::Relation>(g, a, b, 11);
  const DefaultScale scale;
  objects::SetGraphViewPort();
  const objects::ScaleState& sc = objects::Scale();
  const objects::RelationPlan plan =
      objects::PlanRelation(s.relation->Domain(), sc.window, sc.W, sc.H, sc.PlotPoints);
  auto record = [&](std::span<const Real> xs, Real y, std::span<Real> values) {
    s.rows.push_back({{xs.begin(), xs.end()}, y});
    s.evaluations += xs.size();
    objects::RelationCornerValues(g, xs, y, values);
  };
  objects::ScanRelation(plan, sc.window, sc.W, sc.H, record, {}, [](int, int) {});
  return s;
}

void Plot(Scene& s) {
  objects::PlotRelation(*s.relation, s.relation->Domain());
}

// The rows of corners with the batch call the scan makes, into one buffer.
void EvaluateAll(const Scene& s) {
  const formula::FormulaCode& g = s.relation->Formula;
  static std::vector<Real> out;
  for (const Row& r : s.rows) {
    out.resize(r.xs.size());
    formula::EvaluateFormula(r.xs, r.y, g, out);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_Plot(benchmark::State& state) {
  Scene& s = SetUp(static_cast<int>(state.range(0)));
  const DefaultScale scale;
  for (auto _ : state) Plot(s);
  state.counters["evaluations"] = static_cast<double>(s.evaluations);
  state.SetLabel(kRelations[state.range(0)]);
}
BENCHMARK(BM_Plot)->Name("Relation/Plot")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Evaluate(benchmark::State& state) {
  const Scene& s = SetUp(static_cast<int>(state.range(0)));
  for (auto _ : state) EvaluateAll(s);
  state.counters["evaluations"] = static_cast<double>(s.evaluations);
  state.SetLabel(kRelations[state.range(0)]);
}
BENCHMARK(BM_Evaluate)->Name("Relation/Evaluate")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Ratio(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Scene& s = SetUp(static_cast<int>(state.range(0)));
  const DefaultScale scale;
  Clock::duration plot{}, evaluate{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < 5; ++i) Plot(s);
    const auto t1 = Clock::now();
    for (int i = 0; i < 5; ++i) EvaluateAll(s);
    const auto t2 = Clock::now();
    plot += t1 - t0;
    evaluate += t2 - t1;
  }
  const double p = std::chrono::duration<double>(plot).count();
  const double e = std::chrono::duration<double>(evaluate).count();
  const double blocks = 5.0 * static_cast<double>(state.iterations());
  state.counters["plot_us"] = p * 1e6 / blocks;
  state.counters["evaluate_us"] = e * 1e6 / blocks;
  state.counters["ratio"] = e > 0 ? p / e : 0;
  state.counters["evaluations"] = static_cast<double>(s.evaluations);
  state.SetLabel(kRelations[state.range(0)]);
}
BENCHMARK(BM_Ratio)->Name("Relation/Ratio")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
