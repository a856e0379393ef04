// The least-squares fit at degree 7 on 500 points beside a plain
// normal-equations solve written straight (one pass of power sums, no
// pivoting), and
// the polygon area on 500 vertices beside a bare shoelace loop.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "stats/polyfit.h"
#include "stats/polygon.h"

namespace {

using formula::Real;
using objects::TablePoint;

// Spaces n points evenly over -1..1 with both ends included: for n = 500 the step is 2/499, so i =
// 0 gives -1 and i = 499 gives 1. n must be at least 2, as n - 1 is the divisor.
std::vector<TablePoint> Points(int n) {
  std::vector<TablePoint> p;
  for (int i = 0; i < n; ++i) {
    const Real x = -1 + 2.0L * i / (n - 1);
    p.push_back({x, std::sin(3 * x) + 0.1L * std::cos(17 * x)});
  }
  return p;
}

void BM_FitPolynomialDegree7(benchmark::State& state) {
  const auto p = Points(500);
  stats::Coefficients c{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(stats::FitPolynomial(p, 7, c));
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_FitPolynomialDegree7);

// The reference: the power sums point by point in one pass, Gaussian
// elimination without row exchanges.
void BM_NormalEquationsStraight(benchmark::State& state) {
  // Built before the loop, so making the points is not timed.
  const auto p = Points(500);
  constexpr int d = 7;
  for (auto _ : state) {
    // Entry (r, q) of the normal matrix depends only on r + q, so 15 sums (powers 0 to 14) fill
    // all 64 entries; T holds the 8 right-hand sides.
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
      // q runs downwards so that the pivot A[i][i] is divided last. Upwards, it would become 1
      // first and leave the rest of the row undivided. The row update below keeps its multiplier
      // A[j][i] in the same way.
      for (int q = d + 1; q >= i; --q) A[i][q] /= A[i][i];
      for (int j = i + 1; j <= d; ++j)
        for (int q = d + 1; q >= i; --q) A[j][q] -= A[j][i] * A[i][q];
    }
    Real c[d + 1];
    // Back substitution from the highest power down; the pivots are already 1, so no division is
    // needed.
    for (int r = d; r >= 0; --r) {
      c[r] = A[r][d + 1];
      for (int q = r + 1; q <= d; ++q) c[r] -= A[r][q] * c[q];
    }
    benchmark::DoNotOptimize(c);
  }
}
BENCHMARK(BM_NormalEquationsStraight);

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

void BM_PolygonArea500(benchmark::State& state) {
  const auto p = Polygon(500);
  for (auto _ : state) benchmark::DoNotOptimize(stats::PolygonAreaOf(p, true));
}
BENCHMARK(BM_PolygonArea500);

void BM_ShoelaceLoop500(benchmark::State& state) {
  const auto p = Polygon(500);
  for (auto _ : state) {
    Real s = 0;
    for (size_t i = 0; i < p.size(); ++i) {
      const TablePoint& a = p[i];
      // The remainder joins vertex 499 back to vertex 0, which closes the outline.
      const TablePoint& b = p[(i + 1) % p.size()];
      s += a.x * b.y - b.x * a.y;
    }
    benchmark::DoNotOptimize(std::fabs(s) / 2);
  }
}
BENCHMARK(BM_ShoelaceLoop500);

}  // namespace
