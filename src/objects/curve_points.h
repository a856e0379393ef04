// The batch point operations of the kinds whose points are formulas' values,
// for their PointsXY: each evaluates its formulas once per call over all the
// parameters (formula/evaluator.h) and gives the bits of the kind's one-point
// PointX and PointY. x and y are at least as long as t; x may be t itself.
#pragma once

#include <span>

#include "formula/formula_code.h"

namespace objects {

using formula::FormulaCode;
using formula::Real;

// y(x): the point (t, y(t)).
void FunctionPoints(const FormulaCode& y_of_x, std::span<const Real> t, std::span<Real> x,
                    std::span<Real> y);

// r(f): the point (r cos f, r sin f), r evaluated once per point. Each
// coordinate is the plain product: an undefined r makes it undefined unless
// the cosine or sine is exactly 0.
void PolarPoints(const FormulaCode& r_of_f, std::span<const Real> f, std::span<Real> x,
                 std::span<Real> y);

// x(t), y(t): each formula over all the parameters.
void ParametricPoints(const FormulaCode& x_of_t, const FormulaCode& y_of_t, std::span<const Real> t,
                      std::span<Real> x, std::span<Real> y);

// The polar kind's one-point operations, which PolarPoints matches.
Real PolarX(const FormulaCode& r_of_f, Real f);
Real PolarY(const FormulaCode& r_of_f, Real f);

}  // namespace objects
