// A sample of 1000 values (random, 30 intervals), each computation beside a
// plain reference over the same values, timed in alternating blocks of one
// run (counter ratio = computation / reference):
//   Stats/GroupingVsSort         GroupSample over the sorted values against one
//                                std::sort of a shuffled copy (bound: ratio <= 2)
//   Stats/MeansVsLoop            SampleMeans against a bare loop summing 1/x,
//                                ln|x| and x^2
//   Stats/PearsonVsEvaluations   the test against the density 1/10 on [0, 10]
//                                (integral check and sum) against its
//                                evaluations alone: IntegrateObject and the
//                                density at the 30 midpoints
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <random>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "objects/default_formulas.h"
#include "objects/explicit_function.h"
#include "objects/integrate.h"
#include "platform/files.h"
#include "stats/pearson.h"
#include "stats/sample.h"
#include "stats/statistics.h"

namespace {

using formula::Real;

// The sample's values sit at indices 1 to kN, so index 0 of every value array stays unused and the
// sorts start at begin() + 1.
constexpr int kN = 1000, kK = 30;

struct Scene {
  stats::ValueArray sorted{}, shuffled{};
  std::unique_ptr<stats::SampleObject> sample;
  std::unique_ptr<objects::ExplicitFunction> density;
};

// Builds the scene on the first call and hands the same one to every later call, so all the
// benchmarks share one sample and one density. It is never deleted and lives until the process
// ends.
const Scene& SetUp() {
  static const Scene* scene = [] {
    auto* s = new Scene;
    platform::InitFiles();
    formula::InitEvaluator();
    objects::InitDefaultFormulas();
    stats::InitStats();
    // The fixed seed repeats the same values from run to run, which keeps the timings comparable.
    std::mt19937 random(15);
    std::uniform_real_distribution<double> uniform(0, 10);
    for (int i = 1; i <= kN; ++i) s->shuffled[static_cast<size_t>(i)] = uniform(random);
    s->sorted = s->shuffled;
    std::sort(s->sorted.begin() + 1, s->sorted.begin() + 1 + kN);
    s->sample = std::make_unique<stats::SampleObject>(11);
    s->sample->values = s->sorted;
    s->sample->count = kN;
    s->sample->intervalCount = kK;
    s->sample->DomainMinExpr.value = 0;
    s->sample->DomainMaxExpr.value = 10;
    s->sample->Recompute();
    formula::FormulaCode f, a, b;
    // The constant 1/10 over 0 to 10 integrates to 1, so it is a proper density, and it is the one
    // the values are drawn from.
    formula::CompileText("1/10", f);
    formula::CompileText("0", a);
    formula::CompileText("10", b);
    s->density = std::make_unique<objects::ExplicitFunction>(f, a, b, 5);
    return s;
  }();
  return *scene;
}

void Group(const Scene& s) {
  static stats::ValueArray x;
  static stats::CountArray cum;
  static stats::GroupArray groups;
  // The copy leaves the shared scene untouched and is timed with the grouping, just as Sort pays
  // for its own copy. The static buffers spare each call an allocation.
  x = s.sorted;
  stats::Grouping g;
  stats::GroupSample(x, kN, kK, 0, 10, cum, groups, g);
  benchmark::DoNotOptimize(g);
}
void Sort(const Scene& s) {
  static stats::ValueArray x;
  // Starts from the shuffled values each time; without this every call after the first would sort
  // data already in order.
  x = s.shuffled;
  std::sort(x.begin() + 1, x.begin() + 1 + kN);
  benchmark::DoNotOptimize(x.data());
}

void Means(const Scene& s) {
  benchmark::DoNotOptimize(stats::SampleMeans(s.sorted, kN));
}
void PlainLoop(const Scene& s) {
  Real inverse = 0, logs = 0, squares = 0;
  for (int i = 1; i <= kN; ++i) {
    const Real v = s.sorted[static_cast<size_t>(i)];
    inverse += 1 / v;
    logs += std::log(std::fabs(v));
    squares += v * v;
  }
  // Adding the three sums into one result keeps the compiler from dropping any of them.
  benchmark::DoNotOptimize(inverse + logs + squares);
}

Real Integral(Real a, Real b, const objects::GraphObject& o) {
  return objects::IntegrateObject(a, b, objects::kPlainIntegral, o);
}
void Pearson(const Scene& s) {
  benchmark::DoNotOptimize(stats::PearsonStatistic(*s.sample, *s.density));
}
void Evaluations(const Scene& s) {
  Real sum = Integral(0, 10, *s.density);
  // Each of the 30 intervals is 10/30 = 1/3 wide, so half a width is 1/6: the first boundary 1/3
  // gives the midpoint 1/6. The 1/6 is written out and must change with kK or the range; the L
  // suffix keeps the division from being an integer one.
  for (int i = 1; i <= kK; ++i) sum += s.density->PointY(stats::Boundary(0, 10, i, kK) - 1.0L / 6);
  benchmark::DoNotOptimize(sum);
}

// Both in alternating blocks of the same run.
void Ratio(benchmark::State& state, void (*work)(const Scene&), void (*reference)(const Scene&),
           int block) {
  using Clock = std::chrono::steady_clock;
  // Called ahead of the loop so that building the scene is not timed.
  const Scene& s = SetUp();
  Clock::duration w{}, r{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < block; ++i) work(s);
    const auto t1 = Clock::now();
    for (int i = 0; i < block; ++i) reference(s);
    const auto t2 = Clock::now();
    w += t1 - t0;
    r += t2 - t1;
  }
  const double dw = std::chrono::duration<double>(w).count();
  const double dr = std::chrono::duration<double>(r).count();
  // The number of calls each side made: a block of 50 over 10 iterations gives 500. Both sides
  // share it, so the ratio can use the total times directly.
  const double blocks = block * static_cast<double>(state.iterations());
  state.counters["work_us"] = dw * 1e6 / blocks;
  state.counters["reference_us"] = dr * 1e6 / blocks;
  state.counters["ratio"] = dr > 0 ? dw / dr : 0;
}

void BM_GroupingVsSort(benchmark::State& state) {
  // An iteration runs 50 calls of each side, so the benchmark's own time covers 100 calls; the
  // counters give the time per call.
  Ratio(state, Group, Sort, 50);
}
BENCHMARK(BM_GroupingVsSort)->Name("Stats/GroupingVsSort")->Unit(benchmark::kMillisecond);

void BM_MeansVsLoop(benchmark::State& state) {
  Ratio(state, Means, PlainLoop, 50);
}
BENCHMARK(BM_MeansVsLoop)->Name("Stats/MeansVsLoop")->Unit(benchmark::kMillisecond);

void BM_PearsonVsEvaluations(benchmark::State& state) {
  const Scene& s = SetUp();
  // Checks the same shared scene that Ratio times, since a refused test would not be a fair match
  // for the full evaluations.
  if (stats::PearsonStatistic(*s.sample, *s.density).refusal != stats::PearsonRefusal::kNone)
    state.SkipWithError("the uniform density is refused");
  Ratio(state, Pearson, Evaluations, 20);
}
BENCHMARK(BM_PearsonVsEvaluations)
    ->Name("Stats/PearsonVsEvaluations")
    ->Unit(benchmark::kMillisecond);

}  // namespace
