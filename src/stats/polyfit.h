// The numerics of the value table, apart from any screen: the quicksort by x
// (whose exact steps decide which of several points with the same x
// survives), the removal of repeated x, the least-squares polynomial of
// degree 0..7 through the normal equations, its value by Horner's rule and
// its text as a formula.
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

// The least-squares polynomial of degree d (0..7) through the points, by
// Gaussian elimination with partial pivoting on the normal equations. False
// when a pivot is zero or not finite (c is then left as it was); entries of
// c above d are set to 0.
bool FitPolynomial(std::span<const TablePoint> points, int degree, Coefficients& c);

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
