// The integration driver for SQRT(X) on [0, 1] (all five Simpson passes, 20
// to 320 subintervals, 625 points), beside the bare cost of evaluating the
// object at the same points with the same call the passes use:
//   Integrate/IntegrateObject  the driver: grids, evaluations, kernels, sums,
//                              a stop callback asked after every point
//   Integrate/EvaluateGrids    EvaluatePoints over the five grids, prepared
//                              (625 points)
//   Integrate/EvaluateFresh    EvaluatePoints over the points the driver
//                              evaluates itself: the first grid, then the new
//                              (odd) points of each finer one (321 points)
//   Integrate/Overhead         the three in alternating blocks of the same run;
//                              reports ratio = integrate / evaluate (the five
//                              grids) and ratio_fresh = integrate / fresh
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "objects/explicit_function.h"
#include "objects/integrate.h"

namespace {

using formula::Real;

struct Scene {
  std::unique_ptr<objects::ExplicitFunction> f;
  std::vector<std::vector<Real>> grids;  // t of each pass
  std::vector<std::vector<Real>> fresh;  // t the driver evaluates in each pass
  mutable std::vector<Real> x, y;
  size_t evaluations = 0;
  size_t fresh_evaluations = 0;
};

const Scene& SetUp() {
  static const Scene scene = [] {
    Scene s;
    formula::InitEvaluator();
    formula::FormulaCode f, a, b;
    formula::CompileText("SQRT(X)", f);
    formula::CompileText("0", a);
    formula::CompileText("1", b);
    s.f = std::make_unique<objects::ExplicitFunction>(f, a, b, 11);
    for (int n = objects::kFirstPass; n <= 320; n *= 2) {
      std::vector<Real> t;
      for (int k = 0; k < n; ++k) t.push_back(objects::GridPoint(0, 1, k, n));
      t.push_back(1);
      s.evaluations += t.size();
      std::vector<Real> fresh;
      for (size_t k = n == objects::kFirstPass ? 0 : 1; k < t.size();
           k += n == objects::kFirstPass ? 1 : 2)
        fresh.push_back(t[k]);
      s.fresh_evaluations += fresh.size();
      s.grids.push_back(std::move(t));
      s.fresh.push_back(std::move(fresh));
    }
    s.x.resize(321);
    s.y.resize(321);
    return s;
  }();
  return scene;
}

int g_asked = 0;

Real Integrate(const Scene& s) {
  auto stop = [] {
    ++g_asked;
    return false;
  };
  return objects::IntegrateObject(0, 1, objects::kPlainIntegral, *s.f, stop);
}

void EvaluateAll(const Scene& s, const std::vector<std::vector<Real>>& grids) {
  for (const std::vector<Real>& t : grids) {
    objects::EvaluatePoints(*s.f, t, std::span(s.x).first(t.size()),
                            std::span(s.y).first(t.size()));
    benchmark::DoNotOptimize(s.y.data());
  }
}
void EvaluateGrids(const Scene& s) {
  EvaluateAll(s, s.grids);
}
void EvaluateFresh(const Scene& s) {
  EvaluateAll(s, s.fresh);
}

void BM_IntegrateObject(benchmark::State& state) {
  const Scene& s = SetUp();
  const objects::Integration check = objects::Integrate(0, 1, 1, *s.f);
  if (check.passes != 5) state.SkipWithError("SQRT(X) on [0, 1] no longer takes five passes");
  for (auto _ : state) benchmark::DoNotOptimize(Integrate(s));
  state.counters["evaluations"] = static_cast<double>(s.evaluations);
}
BENCHMARK(BM_IntegrateObject)->Name("Integrate/IntegrateObject")->Unit(benchmark::kMicrosecond);

void BM_EvaluateGrids(benchmark::State& state) {
  const Scene& s = SetUp();
  for (auto _ : state) EvaluateGrids(s);
  state.counters["evaluations"] = static_cast<double>(s.evaluations);
}
BENCHMARK(BM_EvaluateGrids)->Name("Integrate/EvaluateGrids")->Unit(benchmark::kMicrosecond);

void BM_EvaluateFresh(benchmark::State& state) {
  const Scene& s = SetUp();
  for (auto _ : state) EvaluateFresh(s);
  state.counters["evaluations"] = static_cast<double>(s.fresh_evaluations);
}
BENCHMARK(BM_EvaluateFresh)->Name("Integrate/EvaluateFresh")->Unit(benchmark::kMicrosecond);

void BM_Overhead(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const Scene& s = SetUp();
  Clock::duration integrate{}, evaluate{}, fresh{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < 20; ++i) benchmark::DoNotOptimize(Integrate(s));
    const auto t1 = Clock::now();
    for (int i = 0; i < 20; ++i) EvaluateGrids(s);
    const auto t2 = Clock::now();
    for (int i = 0; i < 20; ++i) EvaluateFresh(s);
    const auto t3 = Clock::now();
    integrate += t1 - t0;
    evaluate += t2 - t1;
    fresh += t3 - t2;
  }
  const double d = std::chrono::duration<double>(integrate).count();
  const double e = std::chrono::duration<double>(evaluate).count();
  const double f = std::chrono::duration<double>(fresh).count();
  const double blocks = 20.0 * static_cast<double>(state.iterations());
  state.counters["integrate_us"] = d * 1e6 / blocks;
  state.counters["evaluate_us"] = e * 1e6 / blocks;
  state.counters["fresh_us"] = f * 1e6 / blocks;
  state.counters["ratio"] = e > 0 ? d / e : 0;
  state.counters["ratio_fresh"] = f > 0 ? d / f : 0;
}
BENCHMARK(BM_Overhead)->Name("Integrate/Overhead")->Unit(benchmark::kMillisecond);

}  // namespace
