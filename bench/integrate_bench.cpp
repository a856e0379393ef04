// The integration driver on [0, 1] beside its floor, on one thread:
//   Integrate/Overhead/F  IntegrateObject (grids, evaluations, kernels, sums,
//                         a stop callback asked as the command's is) for F =
//                         0 SQRT(X), 1 X*X, 2 SIN(X); the floor evaluates
//                         exactly the points the driver evaluates, with the
//                         call its passes make, into x and y: the first grid
//                         whole, then the new (odd) points of each finer one,
//                         for the passes the driver runs. In alternating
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

struct Scene {
  std::unique_ptr<objects::ExplicitFunction> f;
  std::vector<std::vector<Real>> fresh;  // t the driver evaluates in each pass
  mutable std::vector<Real> x, y;
  size_t evaluations = 0;
  int passes = 0;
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
  s->passes = objects::Integrate(0, 1, objects::kPlainIntegral, *s->f).passes;
  int n = objects::kFirstPass;
  for (int pass = 0; pass < s->passes; ++pass, n *= 2) {
    std::vector<Real> t;
    for (int k = pass == 0 ? 0 : 1; k <= n; k += pass == 0 ? 1 : 2)
      t.push_back(objects::GridPoint(0, 1, k, n));
    s->evaluations += t.size();
    s->fresh.push_back(std::move(t));
  }
  s->x.resize(s->fresh.back().size() + s->fresh.front().size());
  s->y.resize(s->x.size());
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
  for (const std::vector<Real>& t : s.fresh) {
    objects::EvaluatePoints(*s.f, t, std::span(s.x).first(t.size()),
                            std::span(s.y).first(t.size()));
    benchmark::DoNotOptimize(s.y.data());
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
  state.counters["passes"] = s.passes;
  state.SetLabel(kFunctions[state.range(0)]);
}
BENCHMARK(BM_Overhead)->Name("Integrate/Overhead")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
