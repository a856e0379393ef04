// Time per evaluation of six formulas, x stepping over [-5, 5] (and y where it
// occurs), every result stored in an array as the program's callers store
// theirs:
//   Evaluator/...   EvaluateFormula, one point per call
//   Direct/...      EvaluateFormulaDirect (the stored code byte by byte)
//   Native/...      the same formula written in C++ over long double, called
//                   through a function pointer: the limit for 80-bit arithmetic
//   Muparser/...    muparser's one-point call, in double (when it is installed):
//                   its fastest mode (it beats its own bulk evaluation)
//   Batch/...       EvaluateFormula over 1000 points in one call
//   MuparserBulk/.. muparser's bulk evaluation of the same 1000 points, in
//                   double, on one thread
//   Ratios          the geometric means of the ratios below over the six
//
// The ratios are counters, each measured inside one benchmark from
// alternating blocks (ours, theirs, ours, ...) and taken as the median of the
// ratios of neighbouring blocks, so that both sides see the same machine:
//   Evaluator/... x_native   one-point call / the native loop
//   Batch/...     x_native   batch of 1000 / the native loop over the same points
//                 x_muparser batch / muparser's one-point call over them
//                 x_bulk     batch / muparser's bulk evaluation
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "alternating.h"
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
constexpr int kFormulaCount = int(std::size(kFormulas));
// The function pointers are read through a volatile so that no call is inlined.
NativeFn volatile g_native[kFormulaCount] = {NativeX,      NativeLine, NativeSinc,
                                             NativeCircle, NativeBell, NativeNested};

constexpr int kPoints = 1024;  // a power of two
constexpr int kBatch = 1000;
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
// Where every result goes.
std::array<Real, kPoints> g_out;

formula::FormulaCode CompiledFormula(int index) {
  formula::InitEvaluator();
  formula::FormulaCode f;
  formula::CompileText(kFormulas[index].text, f);
  return f;
}

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds of `rounds` passes of out[i] = eval(x[i], y[i]) over the first n points.
template <class Eval>
double TimeStored(Eval eval, int n, int rounds) {
  const auto start = Clock::now();
  for (int r = 0; r < rounds; ++r) {
    for (int i = 0; i < n; ++i) g_out[size_t(i)] = eval(kAt.x[size_t(i)], kAt.y[size_t(i)]);
    benchmark::DoNotOptimize(g_out.data());
    benchmark::ClobberMemory();
  }
  return Since(start);
}

double TimeNative(int index, int n, int rounds) {
  const NativeFn native = g_native[index];
  return TimeStored([native](const Real& x, const Real& y) { return native(x, y); }, n, rounds);
}

double TimeOnePoint(const formula::FormulaCode& f, int n, int rounds) {
  return TimeStored(
      [&f](const Real& x, const Real& y) { return formula::EvaluateFormula(x, y, f); }, n, rounds);
}

double TimeBatch(const formula::FormulaCode& f, int rounds) {
  const auto start = Clock::now();
  for (int r = 0; r < rounds; ++r) {
    formula::EvaluateFormula(std::span<const Real>(kAt.x.data(), kBatch),
                             std::span<const Real>(kAt.y.data(), kBatch), f,
                             std::span<Real>(g_out.data(), kBatch));
    benchmark::DoNotOptimize(g_out.data());
    benchmark::ClobberMemory();
  }
  return Since(start);
}

// Passes of kBatch points that make a block of about 50 us of native code.
int RoundsFor(int index) {
  TimeNative(index, kBatch, 2);  // warm
  double t = 1e30;
  for (int k = 0; k < 3; ++k) t = std::min(t, TimeNative(index, kBatch, 1));
  return std::clamp(int(50e-6 / std::max(t, 1e-9)), 1, 200);
}

double OnePointRatio(int index, const formula::FormulaCode& f) {
  const int rounds = RoundsFor(index);
  return bench::AlternatingRatio([&] { return TimeOnePoint(f, kBatch, rounds); },
                                 [&] { return TimeNative(index, kBatch, rounds); });
}

double BatchRatio(int index, const formula::FormulaCode& f) {
  const int rounds = RoundsFor(index);
  return bench::AlternatingRatio([&] { return TimeBatch(f, rounds); },
                                 [&] { return TimeNative(index, kBatch, rounds); });
}

template <class Loop>
void OnePointLoop(benchmark::State& state, Loop eval) {
  int i = 0;
  for (auto _ : state) {
    g_out[size_t(i)] = eval(kAt.x[size_t(i)], kAt.y[size_t(i)]);
    i = (i + 1) & (kPoints - 1);
  }
  benchmark::DoNotOptimize(g_out.data());
}

void BM_Evaluator(benchmark::State& state) {
  const int index = int(state.range(0));
  const formula::FormulaCode f = CompiledFormula(index);
  state.SetLabel(kFormulas[index].text);
  OnePointLoop(state,
               [&f](const Real& x, const Real& y) { return formula::EvaluateFormula(x, y, f); });
  state.counters["x_native"] = OnePointRatio(index, f);
}

void BM_Direct(benchmark::State& state) {
  const int index = int(state.range(0));
  const formula::FormulaCode f = CompiledFormula(index);
  state.SetLabel(kFormulas[index].text);
  OnePointLoop(state, [&f](const Real& x, const Real& y) {
    return formula::EvaluateFormulaDirect(x, y, f);
  });
}

void BM_Native(benchmark::State& state) {
  const int index = int(state.range(0));
  const NativeFn native = g_native[index];
  state.SetLabel(kFormulas[index].text);
  OnePointLoop(state, [native](const Real& x, const Real& y) { return native(x, y); });
}

#if defined(TALX1_HAVE_MUPARSER)
// muparser runs its bulk evaluation on OpenMP threads: one thread here.
extern "C" void omp_set_num_threads(int) __attribute__((weak));

// muparser over the points in double: its one-point call, and its bulk
// evaluation (which reads x and y from arrays).
struct Muparser {
  std::array<double, kPoints> xs, ys, out;
  double x = 0, y = 0;
  mu::Parser one, bulk;
  explicit Muparser(int index) {
    if (omp_set_num_threads) omp_set_num_threads(1);
    for (size_t k = 0; k < size_t(kPoints); ++k) {
      xs[k] = double(kAt.x[k]);
      ys[k] = double(kAt.y[k]);
    }
    one.DefineVar("x", &x);
    one.DefineVar("y", &y);
    one.SetExpr(kFormulas[index].muparser);
    bulk.DefineVar("x", xs.data());
    bulk.DefineVar("y", ys.data());
    bulk.SetExpr(kFormulas[index].muparser);
  }
  // Seconds of `rounds` passes of the one-point call over kBatch points.
  double TimeOne(int rounds) {
    const auto start = Clock::now();
    for (int r = 0; r < rounds; ++r) {
      for (size_t i = 0; i < size_t(kBatch); ++i) {
        x = xs[i];
        y = ys[i];
        out[i] = one.Eval();
      }
      benchmark::DoNotOptimize(out.data());
      benchmark::ClobberMemory();
    }
    return Since(start);
  }
  double TimeBulk(int rounds) {
    const auto start = Clock::now();
    for (int r = 0; r < rounds; ++r) {
      bulk.Eval(out.data(), kBatch);
      benchmark::DoNotOptimize(out.data());
      benchmark::ClobberMemory();
    }
    return Since(start);
  }
};

void BM_Muparser(benchmark::State& state) {
  const int index = int(state.range(0));
  state.SetLabel(kFormulas[index].text);
  Muparser m(index);
  for (auto _ : state) m.TimeOne(1);
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_Muparser)->DenseRange(0, kFormulaCount - 1);

void BM_MuparserBulk(benchmark::State& state) {
  const int index = int(state.range(0));
  state.SetLabel(kFormulas[index].text);
  Muparser m(index);
  for (auto _ : state) m.TimeBulk(1);
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_MuparserBulk)->DenseRange(0, kFormulaCount - 1);
#endif

void BM_Batch(benchmark::State& state) {
  const int index = int(state.range(0));
  const formula::FormulaCode f = CompiledFormula(index);
  state.SetLabel(kFormulas[index].text);
  for (auto _ : state) TimeBatch(f, 1);
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.counters["x_native"] = BatchRatio(index, f);
#if defined(TALX1_HAVE_MUPARSER)
  Muparser m(index);
  const int rounds = RoundsFor(index);
  state.counters["x_muparser"] = bench::AlternatingRatio([&] { return TimeBatch(f, rounds); },
                                                         [&] { return m.TimeOne(rounds); });
  state.counters["x_bulk"] = bench::AlternatingRatio([&] { return TimeBatch(f, rounds); },
                                                     [&] { return m.TimeBulk(rounds); });
#endif
}
BENCHMARK(BM_Batch)->DenseRange(0, kFormulaCount - 1);

// The geometric means over the six formulas of the one-point and the batch
// ratios to native code, all measured in this one benchmark.
void BM_Ratios(benchmark::State& state) {
  for (auto _ : state) {
  }
  double one = 0, batch = 0;
  for (int index = 0; index < kFormulaCount; ++index) {
    const formula::FormulaCode f = CompiledFormula(index);
    one += std::log(OnePointRatio(index, f));
    batch += std::log(BatchRatio(index, f));
  }
  state.counters["one_point_x_native"] = std::exp(one / kFormulaCount);
  state.counters["batch_x_native"] = std::exp(batch / kFormulaCount);
}
BENCHMARK(BM_Ratios)->Name("Evaluator/Ratios")->Iterations(1);

BENCHMARK(BM_Evaluator)->DenseRange(0, kFormulaCount - 1);
BENCHMARK(BM_Native)->DenseRange(0, kFormulaCount - 1);
BENCHMARK(BM_Direct)->DenseRange(0, kFormulaCount - 1);

}  // namespace
