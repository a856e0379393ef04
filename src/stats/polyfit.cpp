#include "stats/polyfit.h"

#include <algorithm>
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

namespace {

// One unit in the last place of the 64-bit mantissa, halved.
constexpr Real kRoundoff = 0x1p-64L;

// The unit of the last digit FormatNumber shows of v (v not 0): 9 decimals in
// the fixed form, 10 of the mantissa (9 when negative) in the scientific one.
Real ShownResolution(Real v) {
  const Real a = std::fabs(v);
  if (a >= 0.00001L && a <= 10000) return 1e-9L;
  const int decimals = v < 0 ? 9 : 10;
  return std::pow(10.0L, std::floor(std::log10(a)) - decimals);
}

// The coefficients of q(x) = p((x - mid) * scale) from those of p, by
// Horner's rule on polynomials: q := q * (x - mid) * scale + a[j].
Coefficients ComposeShift(const Coefficients& a, int d, Real mid, Real scale) {
  Coefficients q{};
  q[0] = a[static_cast<size_t>(d)];
  for (int j = d - 1; j >= 0; --j) {
    // q * (x - mid): the degree of q is d - 1 - j before this step.
    for (int i = d - j; i >= 1; --i)
      q[static_cast<size_t>(i)] =
          (q[static_cast<size_t>(i - 1)] - mid * q[static_cast<size_t>(i)]) * scale;
    q[0] = -mid * q[0] * scale + a[static_cast<size_t>(j)];
  }
  return q;
}

}  // namespace

bool FitPolynomial(std::span<const TablePoint> points, int degree, PolynomialFit& fit) {
  const size_t m = points.size();
  if (degree < 0 || degree > kMaxDegree || m < static_cast<size_t>(degree) + 1) return false;
  const int d = degree;
  Real lo = points[0].x, hi = points[0].x, ymax = 0;
  for (const TablePoint& p : points) {
    lo = std::min(lo, p.x);
    hi = std::max(hi, p.x);
    ymax = std::max(ymax, std::fabs(p.y));
  }
  if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(ymax)) return false;
  // Halves first: the sum and the difference of two large ends stay finite.
  const Real half = hi / 2 - lo / 2;
  const Real mid = half == 0 ? lo : lo / 2 + hi / 2;
  const Real scale = half == 0 ? 1 : 1 / half;
  if (!std::isfinite(scale)) return false;

  // Four columns over the points, in one allocation: t, the residual (y less
  // what the lower degrees explain), and the two latest orthogonal
  // polynomials at t. p[k+1](t) = (t - alpha[k]) p[k](t) - beta[k] p[k-1](t)
  // are orthogonal over the points; b[k] is the projection of the residual
  // on p[k].
  std::vector<Real> work(4 * m);
  Real* t = work.data();
  Real* r = t + m;
  Real* p_cur = r + m;
  Real* p_old = p_cur + m;
  Real alpha[kMaxDegree + 1] = {}, beta[kMaxDegree + 1] = {}, b[kMaxDegree + 1] = {};
  Real norm[kMaxDegree + 1] = {};  // the sums of p[k]^2
  // Degree 0, p[0] = 1, with the pass that maps x to t: b[0] is the mean of y.
  {
    Real w = 0, q = 0;
    for (size_t i = 0; i < m; ++i) {
      t[i] = (points[i].x - mid) * scale;
      w += t[i];
      q += points[i].y;
    }
    if (!std::isfinite(q)) return false;
    norm[0] = static_cast<Real>(m);
    b[0] = q / norm[0];
    alpha[0] = w / norm[0];
  }
  for (int k = 1; k <= d; ++k) {
    Real s = 0, w = 0, q = 0;
    const Real a = alpha[k - 1], be = beta[k - 1], bk = b[k - 1];
    if (k == 1) {
      for (size_t i = 0; i < m; ++i) {
        const Real ti = t[i];
        const Real ri = points[i].y - bk;
        const Real next = ti - a;
        r[i] = ri;
        p_old[i] = 1;
        p_cur[i] = next;
        const Real sq = next * next;
        s += sq;
        w += ti * sq;
        q += ri * next;
      }
    } else {
      // Each column read once and written once (the x87 registers hold the
      // sums and the constants).
      for (size_t i = 0; i < m; ++i) {
        const Real ti = t[i], pi = p_cur[i];
        const Real ri = r[i] - bk * pi;
        const Real next = (ti - a) * pi - be * p_old[i];
        r[i] = ri;
        p_old[i] = next;  // p[k-2] is no longer needed
        const Real sq = next * next;
        s += sq;
        w += ti * sq;
        q += ri * next;
      }
      std::swap(p_cur, p_old);
    }
    // A polynomial that vanishes at every point (no more distinct x than its
    // degree) down to the rounding left in it: nothing to project on.
    if (!(s > 0) || !std::isfinite(s) || !std::isfinite(q) || s <= norm[k - 1] * 0x1p-112L)
      return false;
    norm[k] = s;
    b[k] = q / s;
    alpha[k] = w / s;
    beta[k] = s / norm[k - 1];
  }

  // The orthogonal polynomials in powers of t, summed with their weights;
  // beside them the same sums of magnitudes, with b[k] replaced by the
  // largest it could be for values of this size (Cauchy-Schwarz): the scale
  // of the rounding error each coefficient carries.
  Coefficients a{}, a_mag{};
  Real cur[kMaxDegree + 1] = {1}, old[kMaxDegree + 1] = {};
  for (int k = 0; k <= d; ++k) {
    if (k > 0) {
      Real next[kMaxDegree + 1] = {};
      for (int j = 0; j <= k; ++j) {
        const Real shifted_up = j > 0 ? cur[j - 1] : 0;
        next[j] = shifted_up - alpha[k - 1] * cur[j] - beta[k - 1] * old[j];
      }
      std::copy(cur, cur + kMaxDegree + 1, old);
      std::copy(next, next + kMaxDegree + 1, cur);
    }
    const Real bound = ymax * std::sqrt(static_cast<Real>(m) / norm[k]);
    for (int j = 0; j <= k; ++j) {
      a[static_cast<size_t>(j)] += b[k] * cur[j];
      a_mag[static_cast<size_t>(j)] += bound * std::fabs(cur[j]);
    }
  }
  const Coefficients c = ComposeShift(a, d, mid, scale);
  const Coefficients c_mag = ComposeShift(a_mag, d, -std::fabs(mid), std::fabs(scale));
  for (int i = 0; i <= d; ++i)
    if (!std::isfinite(a[static_cast<size_t>(i)]) || !std::isfinite(c[static_cast<size_t>(i)]))
      return false;

  // Ill-conditioned: some coefficient's error passes the last digit its text
  // shows, and matters, moving the polynomial on the table's span by more
  // than 1e-12 of the largest |y|. (A coefficient that is zero but for the
  // rounding shows no true digit either, yet moves nothing.)
  const Real x_far = std::max(std::fabs(lo), std::fabs(hi));
  bool ill = false;
  for (int i = 0; i <= d && ymax > 0; ++i) {
    const Real v = c[static_cast<size_t>(i)];
    const Real err = 32 * kRoundoff * c_mag[static_cast<size_t>(i)];
    if (v == 0 || !(err > ShownResolution(v))) continue;
    const Real moved = std::log2(err) + (i > 0 ? i * std::log2(x_far) : 0);
    if (moved > std::log2(1e-12L * ymax)) ill = true;
  }

  fit.shifted = {mid, scale, d, a};
  fit.power = c;
  fit.illConditioned = ill;
  return true;
}

bool FitPolynomial(std::span<const TablePoint> points, int degree, Coefficients& c) {
  PolynomialFit fit;
  if (!FitPolynomial(points, degree, fit)) return false;
  c = fit.power;
  return true;
}

FitQuality MeasureFit(std::span<const TablePoint> points, const ShiftedPolynomial& p) {
  FitQuality q;
  q.degree = p.degree;
  q.fitted = q.defined = true;
  for (const TablePoint& point : points) {
    const Real v = EvaluateShifted(p, point.x);
    const Real r = v - point.y;
    if (!(std::fabs(v) < formula::UndefinedValue) || !std::isfinite(r)) {
      q.defined = false;
      q.squares = q.largest = 0;
      return q;
    }
    q.squares += r * r;
    q.largest = std::max(q.largest, std::fabs(r));
  }
  return q;
}

std::vector<FitQuality> DegreeSweep(std::span<const TablePoint> points, const FitQuality& chosen) {
  std::vector<FitQuality> rows;
  if (points.empty()) return rows;
  const int top = std::min(kMaxDegree, static_cast<int>(points.size()) - 1);
  for (int d = 0; d <= top; ++d) {
    if (d == chosen.degree) {
      rows.push_back(chosen);
      continue;
    }
    PolynomialFit fit;
    FitQuality q;
    q.degree = d;
    if (FitPolynomial(points, d, fit)) q = MeasureFit(points, fit.shifted);
    rows.push_back(q);
  }
  return rows;
}

Real EvaluateShifted(const ShiftedPolynomial& p, Real x) {
  if (p.degree < 0 || p.degree > kMaxDegree) return formula::UndefinedResult;
  const Real t = (x - p.mid) * p.scale;
  Real r = p.a[static_cast<size_t>(p.degree)];
  for (int q = p.degree - 1; q >= 0; --q) {
    r = t * r + p.a[static_cast<size_t>(q)];
    if (!(std::fabs(r) < formula::UndefinedValue)) return formula::UndefinedResult;
  }
  return r;
}

ShiftedPolynomial UnshiftedForm(const Coefficients& c, int degree) {
  ShiftedPolynomial p;
  p.degree = std::clamp(degree, 0, kMaxDegree);
  for (int i = 0; i <= p.degree; ++i) p.a[static_cast<size_t>(i)] = c[static_cast<size_t>(i)];
  return p;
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
