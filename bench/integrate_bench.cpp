// The integration driver on [0, 1] beside its floor, on one thread:
//   Integrate/Overhead/F  IntegrateObject (grids, evaluations, kernels, sums,
//                         a stop callback asked as the command's is) for F =
//                         0 SQRT(X), 1 X*X, 2 SIN(X); the floor evaluates
//                         exactly the points the driver evaluates, with the
//                         call its passes make, into y (x is t itself): the
//                         first grid whole, then the new (odd) points of each
//                         finer one, for the passes the driver runs. In alternating
//                         blocks of one run: counters ratio = driver / floor,
//                         evaluations, passes and both times.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "alternating.h"
#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "objects/explicit_function.h"
#include "objects/integrate.h"

namespace {

using formula::Real;

constexpr const char* kFunctions[3] = {"SQRT(X)", "X*X", "SIN(X)"};

// Each pass's fresh points in a block of their own, laid out as the driver
// lays out its room (t, then x, then y, each as long as the last pass), so
// that loads and stores meet the same addresses apart; x is t itself, as the
// driver passes it for a function of x.
struct Pass {
  std::vector<Real> block;
  size_t count = 0;
  std::span<Real> t() { return std::span(block).subspan(0, count); }
  std::span<Real> y() { return std::span(block).subspan(2 * kRoom, count); }
  static constexpr size_t kRoom = 321;
};

struct Scene {
  std::unique_ptr<objects::ExplicitFunction> f;
  mutable std::vector<Pass> passes;  // the points the driver evaluates in each pass
  size_t evaluations = 0;
};

const Scene& SetUp(int which) {
  static std::unique_ptr<Scene> scenes[3];
  if (scenes[which]) return *scenes[which];
  auto s = std::make_unique<Scene>();
  formula::InitEvaluator();
  formula::FormulaCode f, a, b;
  formula::CompileText(kFunctions[which], f);
  formula::CompileText("0", a);
  formula::CompileText("1", b);
  s->f = std::make_unique<objects::ExplicitFunction>(f, a, b, 11);
  const int passes = objects::Integrate(0, 1, objects::kPlainIntegral, *s->f).passes;
  int n = objects::kFirstPass;
  for (int pass = 0; pass < passes; ++pass, n *= 2) {
    Pass p;
    p.block.resize(3 * Pass::kRoom);
    for (int k = pass == 0 ? 0 : 1; k <= n; k += pass == 0 ? 1 : 2)
      p.block[p.count++] = objects::GridPoint(0, 1, k, n);
    s->evaluations += p.count;
    s->passes.push_back(std::move(p));
  }
  scenes[which] = std::move(s);
  return *scenes[which];
}

int g_asked = 0;

void Integrate(const Scene& s) {
  auto stop = [] {
    ++g_asked;
    return false;
  };
  benchmark::DoNotOptimize(objects::IntegrateObject(0, 1, objects::kPlainIntegral, *s.f, stop));
}

void Floor(const Scene& s) {
  for (Pass& p : s.passes) {
    objects::EvaluatePoints(*s.f, p.t(), p.t(), p.y());
    benchmark::DoNotOptimize(p.block.data());
  }
}

void BM_Overhead(benchmark::State& state) {
  const Scene& s = SetUp(static_cast<int>(state.range(0)));
  const bench::OneThread one;
  bench::Alternation a;
  for (auto _ : state)
    bench::Alternate(
        a, 20, [&s] { Integrate(s); }, [&s] { Floor(s); });
  bench::Report(state, "", a);
  state.counters["evaluations"] = static_cast<double>(s.evaluations);
  state.counters["passes"] = static_cast<double>(s.passes.size());
  state.SetLabel(kFunctions[state.range(0)]);
}
BENCHMARK(BM_Overhead)->Name("Integrate/Overhead")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
