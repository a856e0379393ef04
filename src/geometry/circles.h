// Circles: a circle is a relation G(x, y) = (y - y0)^2 + (x - x0)^2 - R^2
// whose formula is written from the centre and the radius. The numeric parts
// (the radius through a point, the formula text) are pure.
#pragma once

#include <string>

#include "formula/formula_code.h"

namespace geometry {

using formula::Real;

// The distance from the centre (x0, y0) to the point (x1, y1).
Real CircleRadius(Real x0, Real y0, Real x1, Real y1);

// "(Y-y0)^2+(X-x0)^2-R^2" in upper case, each number through FormatNumber
// (a negative coordinate written as "+" and its magnitude), R taken by its
// absolute value: centre (1, -2) and R 3 give "(Y+2)^2+(X-1)^2-3^2".
std::string CircleFormulaText(Real x0, Real y0, Real r);

}  // namespace geometry
