/*
 * Takes a list of numbers to a polynomial in steps that the caller runs in order: pair them into
 * points, sort by x, drop repeated x, fit, then evaluate or print. KeepFirstOfEqualX compares a
 * point only with the last one kept, so it needs the sorted list. No state is held between calls,
 * and the degree travels beside the coefficients, so fitting, evaluating and printing must be
 * given the same one.
 */
#include "stats/polyfit.h"

#include <cmath>
#include <utility>

#include "formula/format_number.h"

namespace stats {

void QuicksortByX(std::span<TablePoint> p, int lo, int hi) {
  // Recursion on the smaller part only: the depth stays below log2(500) + 1.
  while (lo < hi) {
    // Copied by value, since a swap may move the middle point while both scans still compare with
    // its x.
    const Real pivot = p[static_cast<size_t>((lo + hi) / 2)].x;
    int i = lo, j = hi;
    do {
      while (p[static_cast<size_t>(i)].x < pivot) ++i;
      while (p[static_cast<size_t>(j)].x > pivot) --j;
      // Equal indices swap and step too, so i and j pass each other and the loop ends: x = 2, 1
      // takes one swap and leaves i = 1, j = 0.
      if (i <= j) {
        std::swap(p[static_cast<size_t>(i)], p[static_cast<size_t>(j)]);
        ++i;
        --j;
      }
    } while (i <= j);
    // The order of the two sorts does not change the result: they work on
    // disjoint ranges.
    if (j - lo < hi - i) {
      if (lo < j) QuicksortByX(p, lo, j);
      lo = i;
    } else {
      if (i < hi) QuicksortByX(p, i, hi);
      hi = j;
    }
  }
}

std::vector<TablePoint> KeepFirstOfEqualX(std::span<const TablePoint> sorted) {
  std::vector<TablePoint> kept;
  for (const TablePoint& q : sorted)
    if (kept.empty() || q.x != kept.back().x) kept.push_back(q);
  return kept;
}

bool FitPolynomial(std::span<const TablePoint> points, int degree, Coefficients& c) {
  if (degree < 0 || degree > kMaxDegree) return false;
  const int d = degree;
  // A[r][q] = sum of x^(r+q); A[r][d+1] = sum of x^r y.
  Real A[kMaxDegree + 1][kMaxDegree + 2] = {};
  std::vector<Real> P(points.size(), 1.0L);
  // During pass p, P[i] holds x^p, so one sum S fills every cell with r + q = p: for d = 2, pass 2
  // sets A[0][2], A[1][1] and A[2][0].
  for (int p = 0; p <= 2 * d; ++p) {
    Real S = 0, T = 0;
    for (size_t i = 0; i < points.size(); ++i) {
      S += P[i];
      T += P[i] * points[i].y;
    }
    for (size_t i = 0; i < points.size(); ++i) P[i] *= points[i].x;
    for (int r = 0; r <= d; ++r) {
      const int q = p - r;
      if (q >= 0 && q <= d) A[r][q] = S;
    }
    if (p <= d) A[p][d + 1] = T;
  }
  for (int i = 0; i <= d; ++i) {
    int row = i;
    for (int k = i + 1; k <= d; ++k)
      if (std::fabs(A[k][i]) > std::fabs(A[row][i])) row = k;
    // Columns left of i are neither swapped nor cleared, because no later step reads them.
    if (row != i)
      for (int q = i; q <= d + 1; ++q) std::swap(A[i][q], A[row][q]);
    const Real pivot = A[i][i];
    if (pivot == 0 || !std::isfinite(pivot)) return false;
    for (int q = i; q <= d + 1; ++q) A[i][q] /= pivot;
    for (int j = i + 1; j <= d; ++j) {
      const Real f = A[j][i];
      for (int q = i + 1; q <= d + 1; ++q) A[j][q] -= f * A[i][q];
    }
  }
  Coefficients out{};
  // Each row was divided by its pivot, so the diagonal counts as 1 and back substitution needs no
  // division.
  out[static_cast<size_t>(d)] = A[d][d + 1];
  for (int r = d - 1; r >= 0; --r) {
    Real v = A[r][d + 1];
    for (int q = r + 1; q <= d; ++q) v -= A[r][q] * out[static_cast<size_t>(q)];
    out[static_cast<size_t>(r)] = v;
  }
  c = out;
  return true;
}

Real EvaluatePolynomial(const Coefficients& c, int degree, Real x) {
  if (degree < 0 || degree > kMaxDegree) return formula::UndefinedResult;
  Real r = c[static_cast<size_t>(degree)];
  for (int q = degree - 1; q >= 0; --q) {
    r = x * r + c[static_cast<size_t>(q)];
    if (!(std::fabs(r) < formula::UndefinedValue)) return formula::UndefinedResult;
  }
  return r;
}

std::string PolynomialText(const Coefficients& c, int degree) {
  std::string text;
  if (degree < 0 || degree > kMaxDegree) return text;
  for (int p = degree; p >= 0; --p) {
    const Real v = c[static_cast<size_t>(p)];
    if (v == 0) continue;
    if (v < 0 || p < degree) text += v < 0 ? '-' : '+';
    // A factor of 1 is written only for the constant term: c = (1, -1) gives "-x+1".
    if (std::fabs(v) != 1 || p == 0) text += formula::FormatNumber(std::fabs(v));
    if (p >= 1) text += 'x';
    if (p >= 2) text += "^" + std::to_string(p);
  }
  return text;
}

std::vector<TablePoint> PairNumbers(std::span<const Real> numbers) {
  std::vector<TablePoint> points;
  // Adding to i avoids size() - 1, which would wrap around for an empty list.
  for (size_t i = 0; i + 1 < numbers.size() && points.size() < objects::kMaxTablePoints; i += 2)
    points.push_back({numbers[i], numbers[i + 1]});
  return points;
}

}  // namespace stats
