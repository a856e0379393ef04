// What the benchmarks of the scans and passes share: the six formulas their
// figures are taken over, the timing of a computation beside its floor in
// alternating blocks of one run, and one thread for the figures of one
// thread (the worker threads are measured apart).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#if __has_include("formula/workers.h")
#include "formula/workers.h"
#define TALX1_BENCH_WORKERS 1
#endif

namespace bench {

inline constexpr const char* kSixFormulas[6] = {
    "X", "2*X-1", "SIN(X)/X", "X^2+Y^2-4", "SQRT(ABS(X))*EXP(-X*X)", "(X+1)*((X+1)*((X+1)*(X+1)))"};

// The totals of a computation and of its floor over alternating blocks.
struct Alternation {
  double work = 0, floor = 0;  // seconds
  double calls = 0;            // of each
  double Ratio() const { return floor > 0 ? work / floor : 0; }
};

// `block` calls of work, then `block` calls of floor, added to the totals.
template <typename Work, typename Floor>
void Alternate(Alternation& a, int block, Work&& work, Floor&& floor) {
  using Clock = std::chrono::steady_clock;
  const auto t0 = Clock::now();
  for (int i = 0; i < block; ++i) work();
  const auto t1 = Clock::now();
  for (int i = 0; i < block; ++i) floor();
  const auto t2 = Clock::now();
  a.work += std::chrono::duration<double>(t1 - t0).count();
  a.floor += std::chrono::duration<double>(t2 - t1).count();
  a.calls += block;
}

// The median over `pairs` alternating blocks of ours() / theirs(), each call
// giving the seconds of one block. Which goes first alternates too, so that
// neither always follows the other.
template <class Ours, class Theirs>
double AlternatingRatio(Ours ours, Theirs theirs, int pairs = 21) {
  std::vector<double> r;
  ours();
  theirs();
  for (int k = 0; k < pairs; ++k) {
    double a, b;
    if (k % 2 == 0) {
      a = ours();
      b = theirs();
    } else {
      b = theirs();
      a = ours();
    }
    r.push_back(a / b);
  }
  std::nth_element(r.begin(), r.begin() + pairs / 2, r.end());
  return r[static_cast<size_t>(pairs / 2)];
}

inline double GeometricMean(std::span<const double> v) {
  double s = 0;
  for (double x : v) s += std::log(x);
  return v.empty() ? 0 : std::exp(s / static_cast<double>(v.size()));
}

// The counters of one pair: work and floor in microseconds per call, and
// their ratio, under the given name's prefix.
inline void Report(benchmark::State& state, const std::string& prefix, const Alternation& a) {
  if (a.calls == 0) return;
  state.counters[prefix + "work_us"] = a.work * 1e6 / a.calls;
  state.counters[prefix + "floor_us"] = a.floor * 1e6 / a.calls;
  state.counters[prefix + "ratio"] = a.Ratio();
}

// One thread for the scope (the figures against a floor of one thread).
class OneThread {
 public:
#if defined(TALX1_BENCH_WORKERS)
  OneThread() : threads_(1) {}

 private:
  formula::ScopedComputeThreads threads_;
#endif
};

}  // namespace bench
