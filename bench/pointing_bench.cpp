// The scans of pointing at the graph beside their floors, each floor made of
// exactly the evaluation calls the scan makes, each result stored as the
// scan stores it; scan and floor in alternating blocks of one run, on one
// thread (counters: ratio = scan / floor, and the times of both):
//   Region/Ratio/W            the shading scan on the window -W..W (the
//                             rectangle the whole window, fine step 1): the
//                             system 4-X*X-Y*Y >= 0, X+Y*Y-1 >= 0 (counter
//                             ratio) and each of the six formulas alone (r1..r6,
//                             gmean); the floor evaluates every relation at
//                             the grid points the scan takes states at, in
//                             the scan's batch calls
//   Inequality/Ratio/K/N      the scan of f(x) > 0 on -5..5 at N plot points,
//                             K = 1 for the six formulas (roots, bisections;
//                             r1..r6, gmean, and the floors' times floor_us1..6),
//                             K = 0 for X*X+SIN(X)+2 (no root:
//                             ratio); the floor makes the scan's calls of the
//                             function: the grid in one call, then each
//                             bisection's midpoints one by one
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "alternating.h"
#include "analysis/inequality.h"
#include "analysis/regions.h"
#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "objects/default_formulas.h"
#include "objects/explicit_function.h"

namespace {

using formula::FormulaCode;
using formula::Real;

constexpr int kW = 361, kH = 401;  // the VGA graph area

struct Regions {
  std::vector<std::unique_ptr<FormulaCode>> formulas;
  std::vector<const FormulaCode*> list;
  analysis::RegionRect rect;
  objects::Window window;
  std::vector<analysis::RegionBatch> batches;
  mutable std::vector<Real> out;
  Regions(std::vector<const char*> texts, int w)
      : rect{Real(-w), Real(w), Real(-w), Real(w)}, window{Real(-w), Real(w), Real(-w), Real(w)} {
    formula::InitEvaluator();
    for (const char* t : texts) {
      formulas.push_back(std::make_unique<FormulaCode>());
      formula::CompileText(t, *formulas.back());
      list.push_back(formulas.back().get());
    }
    batches = analysis::ScanRegion(list, rect, window, kW, kH, 1, {}, true).batches;
    // Room for the longest batch, as the scan keeps it: no batch fills it anew.
    size_t most = 0;
    for (const analysis::RegionBatch& row : batches) most = std::max(most, row.xs.size());
    out.resize(most);
  }
  void Shade() const {
    benchmark::DoNotOptimize(analysis::ScanRegion(list, rect, window, kW, kH, 1).pixels.size());
  }
  void Floor() const {
    for (const analysis::RegionBatch& row : batches) {
      for (const FormulaCode* g : list) {  // evaluates row.xs.size() points into out
        formula::EvaluateFormula(row.xs, row.y, *g, out);
        benchmark::DoNotOptimize(out.data());
      }
    }
  }
};

void BM_Region(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0));
  static std::unique_ptr<Regions> sets[2][7];
  auto& set = sets[w == 5 ? 0 : 1];
  if (!set[0]) {
    set[0] = std::make_unique<Regions>(std::vector<const char*>{"4-X*X-Y*Y", "X+Y*Y-1"}, w);
    for (int f = 0; f < 6; ++f)
      set[f + 1] = std::make_unique<Regions>(std::vector<const char*>{bench::kSixFormulas[f]}, w);
  }
  const bench::OneThread one;
  bench::Alternation a[7];
  for (auto _ : state)
    for (int f = 0; f < 7; ++f) {
      const Regions& r = *set[f];
      bench::Alternate(
          a[f], 2, [&r] { r.Shade(); }, [&r] { r.Floor(); });
    }
  bench::Report(state, "", a[0]);
  double ratios[6];
  for (int f = 0; f < 6; ++f) {
    ratios[f] = a[f + 1].Ratio();
    state.counters["r" + std::to_string(f + 1)] = ratios[f];
  }
  state.counters["gmean"] = bench::GeometricMean(ratios);
}
BENCHMARK(BM_Region)->Name("Region/Ratio")->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);

// An explicit function's inequality f(x) > 0 on -5..5, and the calls its
// scan makes of the function.
struct Inequality {
  std::unique_ptr<objects::GraphObject> f;
  int steps;
  std::vector<std::vector<Real>> calls;
  mutable std::vector<Real> scratch, ys;
  Inequality(const char* text, int n) : steps(n) {
    formula::InitEvaluator();
    objects::InitDefaultFormulas();
    f = objects::CreateExplicitFunction(11);
    formula::CompileText(text, f->Formula);
    auto record = [this](std::span<const Real> t, std::span<Real> y) {
      calls.emplace_back(t.begin(), t.end());
      scratch.resize(t.size());
      f->PointsXY(t, scratch, y);
    };
    analysis::ScanInequality(record, 0, analysis::kSignGreater, -5, 5, steps);
  }
  void Scan() const {
    const objects::GraphObject& o = *f;
    auto g = [&o, this](std::span<const Real> t, std::span<Real> y) {
      scratch.resize(t.size());
      o.PointsXY(t, scratch, y);
    };
    benchmark::DoNotOptimize(
        analysis::ScanInequality(g, 0, analysis::kSignGreater, -5, 5, steps).reports.size());
  }
  void Floor() const {
    for (const std::vector<Real>& t : calls) {
      scratch.resize(t.size());
      ys.resize(t.size());
      f->PointsXY(t, scratch, ys);
      benchmark::DoNotOptimize(ys.data());
    }
  }
};

void BM_Inequality(benchmark::State& state) {
  const bool roots = state.range(0) == 1;
  const int n = static_cast<int>(state.range(1));
  static std::unique_ptr<Inequality> sets[2][2][6];
  auto& set = sets[roots][n >= 100 ? 0 : 1];
  const int count = roots ? 6 : 1;
  if (!set[0])
    for (int f = 0; f < count; ++f)
      set[f] = std::make_unique<Inequality>(roots ? bench::kSixFormulas[f] : "X*X+SIN(X)+2", n);
  const bench::OneThread one;
  bench::Alternation a[6];
  for (auto _ : state)
    for (int f = 0; f < count; ++f) {
      const Inequality& q = *set[f];
      bench::Alternate(
          a[f], 20, [&q] { q.Scan(); }, [&q] { q.Floor(); });
    }
  if (!roots) {
    bench::Report(state, "", a[0]);
    return;
  }
  double ratios[6];
  size_t calls = 0;
  for (int f = 0; f < 6; ++f) {
    ratios[f] = a[f].Ratio();
    state.counters["r" + std::to_string(f + 1)] = ratios[f];
    state.counters["floor_us" + std::to_string(f + 1)] = a[f].floor * 1e6 / a[f].calls;
    calls += set[f]->calls.size();
  }
  state.counters["gmean"] = bench::GeometricMean(ratios);
  state.counters["calls"] = static_cast<double>(calls);
}
BENCHMARK(BM_Inequality)
    ->Name("Inequality/Ratio")
    ->Args({1, 100})
    ->Args({1, 10})
    ->Args({0, 100})
    ->Args({0, 10})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
