/*
 * Computes curve points in batches, one evaluation per formula, ordering the writes so that x may
 * share storage with the parameters.
 */
#include "objects/curve_points.h"

#include <algorithm>
#include <cmath>

#include "formula/evaluator.h"

namespace objects {

void FunctionPoints(const FormulaCode& y_of_x, std::span<const Real> t, std::span<Real> x,
                    std::span<Real> y) {
  formula::EvaluateFormula(t, 0, y_of_x, y);
  // When x is t itself the values are already in place, and std::copy does not allow its
  // destination to start inside the source.
  if (x.data() != t.data()) std::copy(t.begin(), t.end(), x.begin());
}

void PolarPoints(const FormulaCode& r_of_f, std::span<const Real> f, std::span<Real> x,
                 std::span<Real> y) {
  // r goes to y first; x may be f itself, so each f is read before its x is written.
  formula::EvaluateFormula(f, 0, r_of_f, y);
  for (size_t i = 0; i < f.size(); ++i) {
    // y[i] holds r until it is overwritten below, so r is taken out first.
    const Real angle = f[i], r = y[i];
    x[i] = r * std::cos(angle);
    y[i] = r * std::sin(angle);
  }
}

void ParametricPoints(const FormulaCode& x_of_t, const FormulaCode& y_of_t, std::span<const Real> t,
                      std::span<Real> x, std::span<Real> y) {
  // y goes first: if x is t itself, filling x destroys the parameters y_of_t needs.
  formula::EvaluateFormula(t, 0, y_of_t, y);
  formula::EvaluateFormula(t, 0, x_of_t, x);
}

Real PolarX(const FormulaCode& r_of_f, Real f) {
  return formula::EvaluateFormula(f, 0, r_of_f) * std::cos(f);
}

Real PolarY(const FormulaCode& r_of_f, Real f) {
  return formula::EvaluateFormula(f, 0, r_of_f) * std::sin(f);
}

}  // namespace objects
