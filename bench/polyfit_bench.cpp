// The least-squares fit at degree 7 on 500 points (polynomials orthogonal
// over the points, then the power-basis coefficients) beside a plain
// normal-equations solve written straight (one pass of power sums, no
// pivoting), in alternating blocks of one benchmark so that both meet the
// same machine; and the polygon area on 500 vertices beside a plain shoelace
// loop, in alternating blocks too. Both sides store each result, as the
// program's callers do.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "stats/polyfit.h"
#include "stats/polygon.h"

namespace {

using formula::Real;
using objects::TablePoint;

// A table as the program fits it: 500 years-like abscissas far from 0.
std::vector<TablePoint> Points(int n) {
  std::vector<TablePoint> p;
  for (int i = 0; i < n; ++i) {
    const Real x = -1 + 2.0L * i / (n - 1);
    p.push_back({1990 + 30 * (x + 1) / 2, std::sin(3 * x) + 0.1L * std::cos(17 * x)});
  }
  return p;
}

// The reference: the power sums point by point in one pass, Gaussian
// elimination without row exchanges.
void StraightSolve(const std::vector<TablePoint>& p, stats::Coefficients& out) {
  constexpr int d = 7;
  Real S[2 * d + 1] = {}, T[d + 1] = {};
  for (const TablePoint& t : p) {
    Real power = 1;
    for (int k = 0; k <= 2 * d; ++k) {
      S[k] += power;
      if (k <= d) T[k] += power * t.y;
      power *= t.x;
    }
  }
  Real A[d + 1][d + 2] = {};
  for (int r = 0; r <= d; ++r) {
    for (int q = 0; q <= d; ++q) A[r][q] = S[r + q];
    A[r][d + 1] = T[r];
  }
  for (int i = 0; i <= d; ++i) {
    for (int q = d + 1; q >= i; --q) A[i][q] /= A[i][i];
    for (int j = i + 1; j <= d; ++j)
      for (int q = d + 1; q >= i; --q) A[j][q] -= A[j][i] * A[i][q];
  }
  for (int r = d; r >= 0; --r) {
    Real c = A[r][d + 1];
    for (int q = r + 1; q <= d; ++q) c -= A[r][q] * out[static_cast<size_t>(q)];
    out[static_cast<size_t>(r)] = c;
  }
}

// Alternating blocks of 16 fits and 16 straight solves; the counters give
// the time of each per call and their ratio.
void BM_FitBesideStraightSolveDegree7(benchmark::State& state) {
  const auto p = Points(500);
  stats::PolynomialFit fit;
  stats::Coefficients straight{};
  double fit_ns = 0, straight_ns = 0;
  long blocks = 0;
  constexpr int kBlock = 16;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlock; ++i) {
      benchmark::DoNotOptimize(stats::FitPolynomial(p, 7, fit));
      benchmark::ClobberMemory();
    }
    auto t1 = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlock; ++i) {
      StraightSolve(p, straight);
      benchmark::DoNotOptimize(straight);
      benchmark::ClobberMemory();
    }
    auto t2 = std::chrono::steady_clock::now();
    fit_ns += std::chrono::duration<double, std::nano>(t1 - t0).count();
    straight_ns += std::chrono::duration<double, std::nano>(t2 - t1).count();
    ++blocks;
  }
  if (blocks > 0) {
    state.counters["fit_ns"] = fit_ns / (blocks * kBlock);
    state.counters["straight_ns"] = straight_ns / (blocks * kBlock);
    state.counters["ratio"] = straight_ns > 0 ? fit_ns / straight_ns : 0;
  }
}
BENCHMARK(BM_FitBesideStraightSolveDegree7);

// A closed curve of radius 2 + sin(5a), between 1 and 3. The first vertex is not repeated at the
// end.
std::vector<TablePoint> Polygon(int n) {
  std::vector<TablePoint> p;
  for (int i = 0; i < n; ++i) {
    const Real a = 2 * 3.14159265358979L * i / n;
    p.push_back({std::cos(a) * (2 + std::sin(5 * a)), std::sin(a) * (2 + std::sin(5 * a))});
  }
  return p;
}

// The area of a simple polygon of 500 vertices (the check that no two edges
// meet, then the signed sum) beside a plain shoelace loop over the same
// vertices, in alternating blocks: counters area_ns, shoelace_ns, ratio.
void BM_PolygonAreaBesideShoelace500(benchmark::State& state) {
  const auto p = Polygon(500);
  double area_ns = 0, shoelace_ns = 0;
  long blocks = 0;
  constexpr int kBlock = 16;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlock; ++i) {
      benchmark::DoNotOptimize(stats::PolygonAreaOf(p, true));
      benchmark::ClobberMemory();
    }
    auto t1 = std::chrono::steady_clock::now();
    for (int i = 0; i < kBlock; ++i) {
      Real s = 0;
      for (size_t k = 0; k + 1 < p.size(); ++k) s += p[k].x * p[k + 1].y - p[k + 1].x * p[k].y;
      s += p.back().x * p.front().y - p.front().x * p.back().y;
      benchmark::DoNotOptimize(std::fabs(s) / 2);
      benchmark::ClobberMemory();
    }
    auto t2 = std::chrono::steady_clock::now();
    area_ns += std::chrono::duration<double, std::nano>(t1 - t0).count();
    shoelace_ns += std::chrono::duration<double, std::nano>(t2 - t1).count();
    ++blocks;
  }
  if (blocks > 0) {
    state.counters["area_ns"] = area_ns / (blocks * kBlock);
    state.counters["shoelace_ns"] = shoelace_ns / (blocks * kBlock);
    state.counters["ratio"] = shoelace_ns > 0 ? area_ns / shoelace_ns : 0;
  }
}
BENCHMARK(BM_PolygonAreaBesideShoelace500);

}  // namespace
