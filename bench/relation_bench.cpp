// The plot of a relation (PlotRelation: planning, the coarse and fine sign
// scans, the marked pixels drawn, the real keyboard poll as the plot makes
// it) beside its floor, the batch EvaluateFormula over exactly the rows of
// corners the scan evaluates, each row's values stored in one buffer; both
// in alternating blocks of one run, on one thread:
//   Relation/Ratio/W/N   on the window -W..W (the domain the same square) at
//                        N plot points (fine cells of one pixel from 100 on,
//                        of two below), for the six formulas and for
//                        SIN(X*Y)-0.3; counters r1..r6 and r_sin are the
//                        ratios plot / floor, gmean their geometric mean over
//                        the six, evaluations_sin the corners of SIN(X*Y)-0.3
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "alternating.h"
#include "bench_screen.h"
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
class ScaleFor {
 public:
  ScaleFor(int half_width, int points) : saved_(objects::Scale()) {
    objects::ScaleState& s = objects::Scale();
    s.window =
        objects::Window{Real(-half_width), Real(half_width), Real(-half_width), Real(half_width)};
    s.PlotPoints = static_cast<int16_t>(points);
    s.poll = ui::PollKeyOrClick;
  }
  ~ScaleFor() { objects::Scale() = saved_; }

 private:
  objects::ScaleState saved_;
};

// The relation on the square -w..w, and the rows of corners its plot evaluates
// (recorded through the scan's own call, in the scale of the plot).
std::unique_ptr<Scene> MakeScene(const char* text, int w, int points) {
  bench::InitScreenOnce();
  auto s = std::make_unique<Scene>();
  formula::FormulaCode g, a, b;
  formula::CompileText(text, g);
  formula::CompileText(std::to_string(-w), a);
  formula::CompileText(std::to_string(w), b);
  s->relation = std::make_unique<objects::Relation>(g, a, b, 11);
  const ScaleFor scale(w, points);
  objects::SetGraphViewPort();
  const objects::ScaleState& sc = objects::Scale();
  const objects::RelationPlan plan =
      objects::PlanRelation(s->relation->Domain(), sc.window, sc.W, sc.H, sc.PlotPoints);
  auto record = [&](std::span<const Real> xs, Real y, std::span<Real> values) {
    s->rows.push_back({{xs.begin(), xs.end()}, y});
    s->evaluations += xs.size();
    objects::RelationCornerValues(g, xs, y, values);
  };
  objects::ScanRelation(plan, sc.window, sc.W, sc.H, record, {}, [](int, int) {});
  return s;
}

void Plot(Scene& s) {
  objects::PlotRelation(*s.relation, s.relation->Domain());
}

// The rows of corners with the batch call the scan makes, into one buffer.
void Floor(const Scene& s) {
  const formula::FormulaCode& g = s.relation->Formula;
  static std::vector<Real> out;
  for (const Row& r : s.rows) {
    out.resize(r.xs.size());
    formula::EvaluateFormula(r.xs, r.y, g, out);
    benchmark::DoNotOptimize(out.data());
  }
}

void BM_Ratio(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), points = static_cast<int>(state.range(1));
  constexpr int kFormulas = 7;
  static std::unique_ptr<Scene> scenes[2][2][kFormulas];
  auto& set = scenes[w == 5 ? 0 : 1][points >= 100 ? 0 : 1];
  for (int f = 0; f < kFormulas; ++f)
    if (!set[f]) set[f] = MakeScene(f < 6 ? bench::kSixFormulas[f] : "SIN(X*Y)-0.3", w, points);
  const bench::OneThread one;
  const ScaleFor scale(w, points);
  bench::Alternation a[kFormulas];
  for (auto _ : state)
    for (int f = 0; f < kFormulas; ++f) {
      Scene& s = *set[f];
      // The heavy relation in blocks of one, the others in blocks of five.
      bench::Alternate(
          a[f], f < 6 ? 5 : 1, [&s] { Plot(s); }, [&s] { Floor(s); });
    }
  double ratios[6];
  for (int f = 0; f < 6; ++f) {
    ratios[f] = a[f].Ratio();
    state.counters["r" + std::to_string(f + 1)] = ratios[f];
  }
  state.counters["gmean"] = bench::GeometricMean(ratios);
  state.counters["r_sin"] = a[6].Ratio();
  state.counters["sin_plot_us"] = a[6].calls > 0 ? a[6].work * 1e6 / a[6].calls : 0;
  state.counters["evaluations_sin"] = static_cast<double>(set[6]->evaluations);
}
BENCHMARK(BM_Ratio)
    ->Name("Relation/Ratio")
    ->Args({5, 500})
    ->Args({5, 50})
    ->Args({20, 500})
    ->Args({20, 50})
    ->Unit(benchmark::kMillisecond);

}  // namespace
