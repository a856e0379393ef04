// The numerics of the value table, apart from any screen: the quicksort by x
// (whose exact steps decide which of several points with the same x
// survives), the removal of repeated x, the least-squares polynomial of
// degree 0..7 (by polynomials orthogonal over the table's points, on x mapped
// to [-1, 1]), its value by Horner's rule and its text as a formula.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "formula/formula_code.h"
#include "objects/point_table.h"

namespace stats {

using formula::Real;
using objects::TablePoint;

inline constexpr int kMaxDegree = 7;
using Coefficients = std::array<Real, kMaxDegree + 1>;  // c[i] multiplies x^i

// Sorts points lo..hi (indices into p) by x: the pivot is the x of the middle
// point, both scans stop at equal x and swap, so equal x may change order.
void QuicksortByX(std::span<TablePoint> p, int lo, int hi);

// Keeps the first point of every run of equal x of a sorted list.
std::vector<TablePoint> KeepFirstOfEqualX(std::span<const TablePoint> sorted);

// A polynomial in the form the program evaluates it: Horner's rule in
// t = (x - mid) * scale, which maps the table's span of x onto [-1, 1]. There
// the powers of t stay of one size and the value keeps its digits, where the
// powers of x of a table far from 0 (years, say) cancel each other away.
struct ShiftedPolynomial {
  Real mid = 0, scale = 1;
  int degree = 0;
  Coefficients a{};  // a[j] multiplies t^j; entries above degree are 0
};

// A fit: the shifted form (the values) and the power-basis coefficients of
// the same polynomial (the stored record and the formula text).
struct PolynomialFit {
  ShiftedPolynomial shifted;
  Coefficients power{};  // c[i] multiplies x^i; entries above the degree are 0
  // The coefficients carry fewer correct digits than their text shows: a
  // table whose x lie far from 0 for their spread, at a high degree.
  bool illConditioned = false;
};

// The least-squares polynomial of degree d (0..7) through the points, by the
// polynomials orthogonal over the points' t (each projection taken from what
// the lower degrees left over), in extended precision; then its power-basis
// coefficients. False (fit left as it was) when the points hold fewer than
// d + 1 distinct x or a number overflows.
bool FitPolynomial(std::span<const TablePoint> points, int degree, PolynomialFit& fit);
// The same, giving only the power-basis coefficients (c left as it was on
// failure).
bool FitPolynomial(std::span<const TablePoint> points, int degree, Coefficients& c);

// How closely a polynomial meets the table's points: the sum of the squared
// residuals p(x) - y and the largest |p(x) - y|.
struct FitQuality {
  int degree = 0;
  bool fitted = false;   // false: FitPolynomial refused the degree
  bool defined = false;  // false: the polynomial has no value at some point
  Real squares = 0, largest = 0;
};
// The residuals of p at the points (as the table evaluates it, EvaluateShifted).
FitQuality MeasureFit(std::span<const TablePoint> points, const ShiftedPolynomial& p);
// Every degree 0 .. min(7, m - 1) fitted to the points by FitPolynomial and
// measured, but the degree of `chosen`, whose row is `chosen` itself (the
// table's own fit, measured by the caller): where more degree stops helping.
std::vector<FitQuality> DegreeSweep(std::span<const TablePoint> points, const FitQuality& chosen);

// The shifted polynomial at x by Horner's rule in t; UndefinedResult as soon
// as a partial value reaches 1e100 in magnitude (or is not a number).
Real EvaluateShifted(const ShiftedPolynomial& p, Real x);
// Power-basis coefficients as a shifted form (mid 0, scale 1): evaluated
// exactly as EvaluatePolynomial does.
ShiftedPolynomial UnshiftedForm(const Coefficients& c, int degree);

// The polynomial at x by Horner's rule; UndefinedResult as soon as a partial
// value reaches 1e100 in magnitude (or is not a number).
Real EvaluatePolynomial(const Coefficients& c, int degree, Real x);

// The polynomial as a formula text, from degree d down, terms with a zero
// coefficient left out: 0.5x^2-2x+1 for c = (1, -2, 0.5). The sign goes before
// every term but the one of degree d, so a zero c[d] leaves a leading "+".
std::string PolynomialText(const Coefficients& c, int degree);

// The numbers of a table file taken as x and y in turn: at most 500 points; a
// trailing x without its y is dropped. Numbers not below 1e100 in magnitude
// were already skipped by the reader.
std::vector<TablePoint> PairNumbers(std::span<const Real> numbers);

}  // namespace stats
