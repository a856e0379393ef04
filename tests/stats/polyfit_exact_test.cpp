// The fit against the exact least-squares polynomial, found with integers of
// any size: x is taken to an integer u = (x - x0) / s and y to integers by a
// power of ten, the normal equations in u are solved by Cramer's rule, and
// only the final quotients are rounded. Tables far from 0 for their spread
// (years, x = 1000..1010) are where powers of x lose every digit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "stats/polyfit.h"

namespace {

using formula::Real;
using stats::TablePoint;

// A signed integer of any size: sign and magnitude in 32-bit limbs, the
// lowest first, no leading zero limbs (zero has none).
struct Big {
  bool neg = false;
  std::vector<uint32_t> mag;
};

Big FromInt(int64_t v) {
  Big b;
  b.neg = v < 0;
  uint64_t m = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  while (m != 0) {
    b.mag.push_back(static_cast<uint32_t>(m));
    m >>= 32;
  }
  return b;
}

void Trim(Big& b) {
  while (!b.mag.empty() && b.mag.back() == 0) b.mag.pop_back();
  if (b.mag.empty()) b.neg = false;
}

int CompareMagnitude(const Big& a, const Big& b) {
  if (a.mag.size() != b.mag.size()) return a.mag.size() < b.mag.size() ? -1 : 1;
  for (size_t i = a.mag.size(); i-- > 0;)
    if (a.mag[i] != b.mag[i]) return a.mag[i] < b.mag[i] ? -1 : 1;
  return 0;
}

Big Add(const Big& a, const Big& b) {
  Big r;
  if (a.neg == b.neg) {
    r.neg = a.neg;
    uint64_t carry = 0;
    for (size_t i = 0; i < std::max(a.mag.size(), b.mag.size()) || carry; ++i) {
      const uint64_t s =
          carry + (i < a.mag.size() ? a.mag[i] : 0) + (i < b.mag.size() ? b.mag[i] : 0);
      r.mag.push_back(static_cast<uint32_t>(s));
      carry = s >> 32;
    }
  } else {
    const bool a_larger = CompareMagnitude(a, b) >= 0;
    const Big& big = a_larger ? a : b;
    const Big& small = a_larger ? b : a;
    r.neg = big.neg;
    int64_t borrow = 0;
    for (size_t i = 0; i < big.mag.size(); ++i) {
      int64_t d =
          static_cast<int64_t>(big.mag[i]) - borrow - (i < small.mag.size() ? small.mag[i] : 0);
      borrow = d < 0;
      if (d < 0) d += int64_t{1} << 32;
      r.mag.push_back(static_cast<uint32_t>(d));
    }
  }
  Trim(r);
  return r;
}

Big Negate(Big b) {
  if (!b.mag.empty()) b.neg = !b.neg;
  return b;
}

Big Mul(const Big& a, const Big& b) {
  Big r;
  r.mag.assign(a.mag.size() + b.mag.size(), 0);
  for (size_t i = 0; i < a.mag.size(); ++i) {
    uint64_t carry = 0;
    for (size_t j = 0; j < b.mag.size() || carry; ++j) {
      const uint64_t cur =
          r.mag[i + j] + carry + (j < b.mag.size() ? uint64_t{a.mag[i]} * b.mag[j] : 0);
      r.mag[i + j] = static_cast<uint32_t>(cur);
      carry = cur >> 32;
    }
  }
  r.neg = a.neg != b.neg;
  Trim(r);
  return r;
}

// Rounded once per limb from the top: relative error near 1e-19.
Real ToReal(const Big& b) {
  Real r = 0;
  for (size_t i = b.mag.size(); i-- > 0;) r = r * 4294967296.0L + b.mag[i];
  return b.neg ? -r : r;
}

using Matrix = std::vector<std::vector<Big>>;

// The determinant by expansion along the rows, each minor (rows 0..k-1, a set
// of k columns) computed once.
Big Determinant(const Matrix& m) {
  const size_t n = m.size();
  std::vector<Big> minor(size_t{1} << n);
  minor[0] = FromInt(1);
  for (size_t mask = 1; mask < minor.size(); ++mask) {
    const int k = __builtin_popcountll(mask);  // this minor's rows are 0..k-1
    int position = 0;
    for (size_t j = 0; j < n; ++j) {
      if (!(mask & (size_t{1} << j))) continue;
      Big term = Mul(m[static_cast<size_t>(k - 1)][j], minor[mask & ~(size_t{1} << j)]);
      if ((k - 1 + position) % 2) term = Negate(term);
      minor[mask] = Add(minor[mask], term);
      ++position;
    }
  }
  return minor.back();
}

Big Power(int64_t base, int e) {
  Big r = FromInt(1);
  for (int i = 0; i < e; ++i) r = Mul(r, FromInt(base));
  return r;
}

// The exact least-squares polynomial of degree d through the points (x0 + s
// u_i, Y_i / y_scale): its values at the points and its coefficients of x^j.
struct Exact {
  std::vector<Real> values, power;
  std::vector<Real> in_u;  // the coefficients of u^k, each rounded once
  Real At(Real u) const {
    Real r = 0;
    for (size_t k = in_u.size(); k-- > 0;) r = r * u + in_u[k];
    return r;
  }
};

Exact ExactFit(const std::vector<int64_t>& u, const std::vector<int64_t>& Y, int64_t x0, int64_t s,
               Real y_scale, int d) {
  const size_t n = static_cast<size_t>(d) + 1;
  Matrix g(n, std::vector<Big>(n));
  std::vector<Big> rhs(n);
  for (size_t r = 0; r < n; ++r) {
    for (size_t q = 0; q < n; ++q)
      for (int64_t ui : u) g[r][q] = Add(g[r][q], Power(ui, static_cast<int>(r + q)));
    for (size_t i = 0; i < u.size(); ++i)
      rhs[r] = Add(rhs[r], Mul(Power(u[i], static_cast<int>(r)), FromInt(Y[i])));
  }
  const Big det = Determinant(g);
  std::vector<Big> num(n);  // a_k = num[k] / det, the coefficient of u^k
  for (size_t k = 0; k < n; ++k) {
    Matrix gk = g;
    for (size_t r = 0; r < n; ++r) gk[r][k] = rhs[r];
    num[k] = Determinant(gk);
  }
  const Real den = ToReal(det) * y_scale;
  Exact e;
  for (const Big& a : num) e.in_u.push_back(ToReal(a) / den);
  for (int64_t ui : u) {
    Big v;
    for (size_t k = 0; k < n; ++k) v = Add(v, Mul(num[k], Power(ui, static_cast<int>(k))));
    e.values.push_back(ToReal(v) / den);
  }
  // c_j s^d det = sum over k >= j of num[k] C(k, j) (-x0)^(k-j) s^(d-k).
  for (int j = 0; j <= d; ++j) {
    Big c;
    for (int k = j; k <= d; ++k) {
      int64_t binomial = 1;
      for (int i = 0; i < j; ++i) binomial = binomial * (k - i) / (i + 1);
      c = Add(c, Mul(Mul(num[static_cast<size_t>(k)], FromInt(binomial)),
                     Mul(Power(-x0, k - j), Power(s, d - k))));
    }
    e.power.push_back(ToReal(c) / den / std::pow(static_cast<Real>(s), d));
  }
  return e;
}

struct Table {
  std::vector<int64_t> u, Y;
  int64_t x0, s;
  Real y_scale;
  std::vector<TablePoint> points;
  Real y_max = 0;
};

Table MakeTable(int64_t x0, int64_t s, std::vector<int64_t> u, std::vector<int64_t> Y,
                Real y_scale) {
  Table t{u, Y, x0, s, y_scale, {}, 0};
  for (size_t i = 0; i < u.size(); ++i) {
    t.points.push_back({static_cast<Real>(x0 + s * u[i]), Y[i] / y_scale});
    t.y_max = std::max(t.y_max, std::fabs(t.points.back().y));
  }
  return t;
}

// x = 1990, 1995, ..., 2020; y = 5.2 ... 7.8.
Table Years() {
  return MakeTable(2005, 5, {-3, -2, -1, 0, 1, 2, 3}, {52, 56, 61, 65, 69, 73, 78}, 10);
}
// x = 1000..1010; y = 3 1 4 1 5 9 2 6 5 3 5.
Table Thousands() {
  return MakeTable(1005, 1, {-5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5},
                   {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5}, 1);
}

// The fitted curve at the table's own points within 1e-12 of the largest |y|.
void ExpectValuesAtPoints(const Table& t, int d, const stats::PolynomialFit& fit, const Exact& e) {
  for (size_t i = 0; i < t.points.size(); ++i)
    EXPECT_NEAR(stats::EvaluateShifted(fit.shifted, t.points[i].x), e.values[i], 1e-12L * t.y_max)
        << "degree " << d << " point " << i;
}

// Every coefficient far below its last shown digit: 1e-13 of itself, or, for
// one that is 0, a size that moves nothing on the table's span.
void ExpectCoefficients(const Table& t, int d, const stats::PolynomialFit& fit, const Exact& e) {
  const Real x_far = std::max(std::fabs(t.points.front().x), std::fabs(t.points.back().x));
  for (int j = 0; j <= d; ++j) {
    const Real exact = e.power[static_cast<size_t>(j)];
    EXPECT_NEAR(fit.power[static_cast<size_t>(j)], exact,
                1e-13L * std::fabs(exact) + 1e-16L * t.y_max / std::pow(x_far, j))
        << "degree " << d << " c" << j;
  }
}

TEST(PolyFitExact, YearsTableAtEveryDegree) {
  const Table t = Years();
  for (int d = 1; d <= 6; ++d) {
    stats::PolynomialFit fit;
    ASSERT_TRUE(stats::FitPolynomial(t.points, d, fit)) << d;
    const Exact e = ExactFit(t.u, t.Y, t.x0, t.s, t.y_scale, d);
    ExpectValuesAtPoints(t, d, fit, e);
    // Seven points from 1990 to 2020 keep every digit of the text.
    EXPECT_FALSE(fit.illConditioned) << d;
    ExpectCoefficients(t, d, fit, e);
    if (d == 4) {
      // The classroom fit: the least-squares coefficients 4.2424242424E-06,
      // -0.034002020202, 102.19322727, -136506.15090 and 68376772.528571.
      stats::Coefficients exact{};
      std::copy(e.power.begin(), e.power.end(), exact.begin());
      EXPECT_EQ(stats::PolynomialText(fit.power, 4), stats::PolynomialText(exact, 4));
      EXPECT_EQ(stats::PolynomialText(fit.power, 4),
                "4.2424242424E-0006x^4-0.03400202x^3+102.193227273x^2-1.365061509E+05x+"
                "6.8376772528E+07");
    }
  }
}

TEST(PolyFitExact, ThousandsAtDegreeSeven) {
  const Table t = Thousands();
  stats::PolynomialFit fit;
  ASSERT_TRUE(stats::FitPolynomial(t.points, 7, fit));
  const Exact e = ExactFit(t.u, t.Y, t.x0, t.s, t.y_scale, 7);
  ExpectValuesAtPoints(t, 7, fit, e);
  // Between the points too, where the plot and the integral look (the
  // polynomial in u = x - 1005 keeps its digits for |u| <= 5).
  for (int k = 0; k <= 100; ++k) {
    const Real u = -5 + k / 10.0L;
    EXPECT_NEAR(stats::EvaluateShifted(fit.shifted, 1005 + u), e.At(u), 1e-12L * t.y_max) << u;
  }
  // Each coefficient is led by the powers of 1005 of the top term: they
  // keep their digits, and no warning is due.
  EXPECT_FALSE(fit.illConditioned);
  ExpectCoefficients(t, 7, fit, e);
}

// A straight line from 1000 to 1010 with a trace of 1e-9 on it: the top
// coefficients rest on that trace, and the powers of 1005 carry their
// error into every coefficient of x, beyond the digits shown. The curve is
// as good as ever; the entry warns about the text.
TEST(PolyFitExact, DigitsLostOnANearlyStraightTableAreWarnedOf) {
  std::vector<int64_t> u, Y;
  const int64_t trace[] = {3, -1, 4, -1, 5, -9, 2, -6, 5, -3, 5};
  for (int i = 0; i <= 10; ++i) {
    u.push_back(i - 5);
    Y.push_back(3000000000LL + 500000000LL * i + trace[i]);
  }
  const Table t = MakeTable(1005, 1, u, Y, 1e9L);
  for (int d : {5, 7}) {
    stats::PolynomialFit fit;
    ASSERT_TRUE(stats::FitPolynomial(t.points, d, fit));
    const Exact e = ExactFit(t.u, t.Y, t.x0, t.s, t.y_scale, d);
    ExpectValuesAtPoints(t, d, fit, e);
    EXPECT_TRUE(fit.illConditioned) << d;
    // The warning is due: the constant term is off beyond its ninth decimal.
    EXPECT_GT(std::fabs(fit.power[0] - e.power[0]), 1e-9L) << d;
  }
  // At degree 1 the same table is read to the last digit.
  stats::PolynomialFit line;
  ASSERT_TRUE(stats::FitPolynomial(t.points, 1, line));
  EXPECT_FALSE(line.illConditioned);
  ExpectCoefficients(t, 1, line, ExactFit(t.u, t.Y, t.x0, t.s, t.y_scale, 1));
}

}  // namespace
