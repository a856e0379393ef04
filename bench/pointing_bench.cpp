// The scans of pointing at the graph beside their evaluation floors, each
// floor made of the very evaluation calls the scan makes:
//   Pointing/RegionShading   the shading scan of a two-relation system on
//                            the default VGA window (one state per grid point)
//   Pointing/RegionFloor     both relations evaluated at the grid points the
//                            scan takes states at, in the scan's batch calls
//                            (a row of points per relation per call)
//   Pointing/InequalityScan  the scan of an unplotted function with no root and
//                            no undefined point at 500 plot points
//   Pointing/InequalityFloor PointsXY at the same 501 grid points in one call,
//                            as the scan makes it
//   Pointing/*Ratio          scan and floor in alternating blocks of one run;
//                            reports ratio = scan / floor
#include <benchmark/benchmark.h>

#include <chrono>
#include <span>
#include <vector>

#include "analysis/inequality.h"
#include "analysis/regions.h"
#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/grid_point.h"
#include "objects/default_formulas.h"
#include "objects/explicit_function.h"

namespace {

using formula::FormulaCode;
using formula::Real;

constexpr int kW = 361, kH = 401;  // the VGA graph area
const objects::Window kWindow{-5, 5, -5, 5};

struct Regions {
  FormulaCode a, b;
  const FormulaCode* list[2];
  std::vector<analysis::RegionBatch> batches;
  mutable std::vector<Real> out;
  Regions() {
    formula::InitEvaluator();
    formula::CompileText("4-X*X-Y*Y", a);
    formula::CompileText("X+Y*Y-1", b);
    list[0] = &a;
    list[1] = &b;
    batches = analysis::ScanRegion(list, {-5, 5, -5, 5}, kWindow, kW, kH, 1, {}, true).batches;
  }
  size_t Shade() const {
    return analysis::ScanRegion(list, {-5, 5, -5, 5}, kWindow, kW, kH, 1).pixels.size();
  }
  Real Floor() const {
    Real s = 0;
    for (const analysis::RegionBatch& row : batches) {
      out.resize(row.xs.size());
      for (const FormulaCode* g : list) {
        formula::EvaluateFormula(row.xs, row.y, *g, out);
        s += out.back();
      }
    }
    return s;
  }
};

struct Inequality {
  std::unique_ptr<objects::GraphObject> f;
  std::vector<Real> xs;
  mutable std::vector<Real> scratch, ys;
  Inequality() {
    formula::InitEvaluator();
    objects::InitDefaultFormulas();
    f = objects::CreateExplicitFunction(11);
    formula::CompileText("X*X+SIN(X)+2", f->Formula);
    for (int k = 0; k <= 500; ++k) xs.push_back(formula::GridPoint(Real(-5), Real(5), k, 500));
  }
  size_t Scan() const {
    const objects::GraphObject& o = *f;
    auto g = [&o, this](std::span<const Real> t, std::span<Real> y) {
      scratch.resize(t.size());
      o.PointsXY(t, scratch, y);
    };
    return analysis::ScanInequality(g, 0, analysis::kSignGreater, -5, 5, 500).inside.size();
  }
  Real Floor() const {
    scratch.resize(xs.size());
    ys.resize(xs.size());
    f->PointsXY(xs, scratch, ys);
    return ys.back();
  }
};

void RegionShading(benchmark::State& state) {
  static const Regions r;
  for (auto _ : state) benchmark::DoNotOptimize(r.Shade());
}
void RegionFloor(benchmark::State& state) {
  static const Regions r;
  for (auto _ : state) benchmark::DoNotOptimize(r.Floor());
}
void InequalityScan(benchmark::State& state) {
  static const Inequality q;
  for (auto _ : state) benchmark::DoNotOptimize(q.Scan());
}
void InequalityFloor(benchmark::State& state) {
  static const Inequality q;
  for (auto _ : state) benchmark::DoNotOptimize(q.Floor());
}

// Alternating blocks of the scan and its floor; the ratio of their totals.
template <class Fixture, auto Scan, auto Floor>
void Ratio(benchmark::State& state) {
  static const Fixture f;
  using Clock = std::chrono::steady_clock;
  Clock::duration scan{}, floor{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize((f.*Scan)());
    auto t1 = Clock::now();
    benchmark::DoNotOptimize((f.*Floor)());
    auto t2 = Clock::now();
    scan += t1 - t0;
    floor += t2 - t1;
  }
  state.counters["ratio"] = double(scan.count()) / double(floor.count());
}

BENCHMARK(RegionShading)->Name("Pointing/RegionShading");
BENCHMARK(RegionFloor)->Name("Pointing/RegionFloor");
BENCHMARK(Ratio<Regions, &Regions::Shade, &Regions::Floor>)->Name("Pointing/RegionRatio");
BENCHMARK(InequalityScan)->Name("Pointing/InequalityScan");
BENCHMARK(InequalityFloor)->Name("Pointing/InequalityFloor");
BENCHMARK(Ratio<Inequality, &Inequality::Scan, &Inequality::Floor>)
    ->Name("Pointing/InequalityRatio");

}  // namespace
