// Time per evaluation of six formulas, x stepping over [-5, 5] (and y where it
// occurs), side by side in one run:
//   Evaluator/...   EvaluateFormula (the per-thread translation)
//   Direct/...      EvaluateFormulaDirect (the stored code byte by byte)
//   Native/...      the same formula written in C++ over long double, called
//                   through a function pointer: the limit for 80-bit arithmetic
//   Muparser/...    muparser evaluating it in double (when it is installed)
//   Batch/...       EvaluateFormula over 1000 points in one call
//   MuparserBulk/.. muparser's bulk evaluation of the same 1000 points, in
//                   double, on one thread
// Evaluator/... and Batch/... also report x_native: their time over the native
// one's (called through the pointer at each of the same points), measured in
// alternating blocks within the benchmark so that both see the same machine;
// Batch/... also x_bulk, its time over muparser's bulk evaluation.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "formula/compiler.h"
#include "formula/evaluator.h"

#if defined(TALX1_HAVE_MUPARSER)
#include <muParser.h>
#endif

namespace {

using formula::Real;
using NativeFn = Real (*)(Real, Real);

[[gnu::noinline]] Real NativeX(Real x, Real) {
  return x;
}
[[gnu::noinline]] Real NativeLine(Real x, Real) {
  return 2 * x - 1;
}
[[gnu::noinline]] Real NativeSinc(Real x, Real) {
  return std::sin(x) / x;
}
[[gnu::noinline]] Real NativeCircle(Real x, Real y) {
  return x * x + y * y - 4;
}
[[gnu::noinline]] Real NativeBell(Real x, Real) {
  return std::sqrt(std::fabs(x)) * std::exp(-x * x);
}
[[gnu::noinline]] Real NativeNested(Real x, Real) {
  return (x + 1) * ((x + 1) * ((x + 1) * (x + 1)));
}

struct BenchFormula {
  const char* text;
  const char* muparser;
  NativeFn native;
};
const BenchFormula kFormulas[] = {
    {"X", "x", NativeX},
    {"2*X-1", "2*x-1", NativeLine},
    {"SIN(X)/X", "sin(x)/x", NativeSinc},
    {"X^2+Y^2-4", "x^2+y^2-4", NativeCircle},
    {"SQRT(ABS(X))*EXP(-X*X)", "sqrt(abs(x))*exp(-x*x)", NativeBell},
    {"(X+1)*((X+1)*((X+1)*(X+1)))", "(x+1)*((x+1)*((x+1)*(x+1)))", NativeNested},
};
// The function pointers are read through a volatile so that no call is inlined.
NativeFn volatile g_native[std::size(kFormulas)] = {NativeX,      NativeLine, NativeSinc,
                                                    NativeCircle, NativeBell, NativeNested};

constexpr int kPoints = 1024;  // a power of two
struct Points {
  std::array<Real, kPoints> x, y;
  Points() {
    for (int i = 0; i < kPoints; ++i) {
      x[i] = -5 + 10 * (i + Real(0.5)) / kPoints;  // never exactly 0
      y[i] = -5 + 10 * ((i * 389) % kPoints + Real(0.5)) / kPoints;
    }
  }
};
const Points kAt;

formula::FormulaCode CompiledFormula(int index) {
  formula::InitEvaluator();
  formula::FormulaCode f;
  formula::CompileText(kFormulas[index].text, f);
  return f;
}

template <class Eval>
double TimeBlock(Eval eval, int n) {
  const auto start = std::chrono::steady_clock::now();
  Real acc = 0;
  for (int i = 0; i < n; ++i) acc += eval(kAt.x[i & (kPoints - 1)], kAt.y[i & (kPoints - 1)]);
  benchmark::DoNotOptimize(acc);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Evaluator(benchmark::State& state) {
  const int index = int(state.range(0));
  const formula::FormulaCode f = CompiledFormula(index);
  state.SetLabel(kFormulas[index].text);
  Real acc = 0;
  int i = 0;
  for (auto _ : state) {
    acc += formula::EvaluateFormula(kAt.x[i], kAt.y[i], f);
    i = (i + 1) & (kPoints - 1);
  }
  benchmark::DoNotOptimize(acc);
  // The ratio to the native function: the best of alternating blocks.
  const NativeFn native = g_native[index];
  double ours = 1e30, theirs = 1e30;
  for (int round = 0; round < 15; ++round) {
    ours = std::min(
        ours,
        TimeBlock([&](Real x, Real y) { return formula::EvaluateFormula(x, y, f); }, 20 * kPoints));
    theirs =
        std::min(theirs, TimeBlock([&](Real x, Real y) { return native(x, y); }, 20 * kPoints));
  }
  state.counters["x_native"] = ours / theirs;
}

void BM_Direct(benchmark::State& state) {
  const int index = int(state.range(0));
  const formula::FormulaCode f = CompiledFormula(index);
  state.SetLabel(kFormulas[index].text);
  Real acc = 0;
  int i = 0;
  for (auto _ : state) {
    acc += formula::EvaluateFormulaDirect(kAt.x[i], kAt.y[i], f);
    i = (i + 1) & (kPoints - 1);
  }
  benchmark::DoNotOptimize(acc);
}

void BM_Native(benchmark::State& state) {
  const int index = int(state.range(0));
  const NativeFn native = g_native[index];
  state.SetLabel(kFormulas[index].text);
  Real acc = 0;
  int i = 0;
  for (auto _ : state) {
    acc += native(kAt.x[i], kAt.y[i]);
    i = (i + 1) & (kPoints - 1);
  }
  benchmark::DoNotOptimize(acc);
}

#if defined(TALX1_HAVE_MUPARSER)
void BM_Muparser(benchmark::State& state) {
  const int index = int(state.range(0));
  state.SetLabel(kFormulas[index].text);
  std::array<double, kPoints> xs, ys;
  for (int k = 0; k < kPoints; ++k) {
    xs[k] = double(kAt.x[k]);
    ys[k] = double(kAt.y[k]);
  }
  double x = 0, y = 0;
  mu::Parser parser;
  parser.DefineVar("x", &x);
  parser.DefineVar("y", &y);
  parser.SetExpr(kFormulas[index].muparser);
  double acc = 0;
  int i = 0;
  for (auto _ : state) {
    x = xs[i];
    y = ys[i];
    acc += parser.Eval();
    i = (i + 1) & (kPoints - 1);
  }
  benchmark::DoNotOptimize(acc);
}
BENCHMARK(BM_Muparser)->DenseRange(0, int(std::size(kFormulas)) - 1);
#endif

constexpr int kBatch = 1000;

// One batch of kBatch points (y where the formula has it), as seconds.
double TimeBatch(const formula::FormulaCode& f, std::array<Real, kPoints>& out, int rounds) {
  const auto start = std::chrono::steady_clock::now();
  for (int r = 0; r < rounds; ++r) {
    formula::EvaluateFormula(std::span<const Real>(kAt.x.data(), kBatch),
                             std::span<const Real>(kAt.y.data(), kBatch), f,
                             std::span<Real>(out.data(), kBatch));
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

#if defined(TALX1_HAVE_MUPARSER)
// muparser runs its bulk evaluation on OpenMP threads: one thread here.
extern "C" void omp_set_num_threads(int) __attribute__((weak));

struct Bulk {
  std::array<double, kPoints> x, y, out;
  mu::Parser parser;
  explicit Bulk(int index) {
    if (omp_set_num_threads) omp_set_num_threads(1);
    for (int k = 0; k < kPoints; ++k) {
      x[size_t(k)] = double(kAt.x[size_t(k)]);
      y[size_t(k)] = double(kAt.y[size_t(k)]);
    }
    parser.DefineVar("x", x.data());
    parser.DefineVar("y", y.data());
    parser.SetExpr(kFormulas[index].muparser);
  }
  double Time(int rounds) {
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r) {
      parser.Eval(out.data(), kBatch);
      benchmark::DoNotOptimize(out.data());
      benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
};

void BM_MuparserBulk(benchmark::State& state) {
  const int index = int(state.range(0));
  state.SetLabel(kFormulas[index].text);
  Bulk bulk(index);
  for (auto _ : state) bulk.Time(1);
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_MuparserBulk)->DenseRange(0, int(std::size(kFormulas)) - 1);
#endif

void BM_Batch(benchmark::State& state) {
  const int index = int(state.range(0));
  const formula::FormulaCode f = CompiledFormula(index);
  state.SetLabel(kFormulas[index].text);
  std::array<Real, kPoints> out{};
  for (auto _ : state) TimeBatch(f, out, 1);
  state.SetItemsProcessed(state.iterations() * kBatch);
  // The ratios, the best of alternating blocks of about the same length.
  const NativeFn native = g_native[index];
  const int rounds = 20;
  double ours = 1e30, theirs = 1e30;
#if defined(TALX1_HAVE_MUPARSER)
  Bulk bulk(index);
  double bulk_time = 1e30;
#endif
  for (int round = 0; round < 15; ++round) {
    ours = std::min(ours, TimeBatch(f, out, rounds));
    theirs =
        std::min(theirs, TimeBlock([&](Real x, Real y) { return native(x, y); }, rounds * kBatch));
#if defined(TALX1_HAVE_MUPARSER)
    bulk_time = std::min(bulk_time, bulk.Time(rounds));
#endif
  }
  state.counters["x_native"] = ours / theirs;
#if defined(TALX1_HAVE_MUPARSER)
  state.counters["x_bulk"] = ours / bulk_time;
#endif
}
BENCHMARK(BM_Batch)->DenseRange(0, int(std::size(kFormulas)) - 1);

BENCHMARK(BM_Evaluator)->DenseRange(0, int(std::size(kFormulas)) - 1);
BENCHMARK(BM_Native)->DenseRange(0, int(std::size(kFormulas)) - 1);
BENCHMARK(BM_Direct)->DenseRange(0, int(std::size(kFormulas)) - 1);

}  // namespace
