// Circles: a circle is a relation G(x, y) = (y - y0)^2 + (x - x0)^2 - R^2
// whose formula is written from the centre and the radius, so that it is
// plotted, marked, saved and used in the region commands like any typed
// relation. The numeric parts (the radius through a point, the formula
// text) are pure; CircleCommand asks for the centre and the radius.
#pragma once

#include <memory>
#include <string>

#include "formula/formula_code.h"
#include "objects/graph_object.h"

namespace geometry {

using formula::Real;

// The distance from the centre (x0, y0) to the point (x1, y1).
Real CircleRadius(Real x0, Real y0, Real x1, Real y1);

// "(Y-y0)^2+(X-x0)^2-R^2" in upper case, each number through FormatNumber
// (a negative coordinate written as "+" and its magnitude), R taken by its
// absolute value: centre (1, -2) and R 3 give "(Y+2)^2+(X-1)^2-3^2".
std::string CircleFormulaText(Real x0, Real y0, Real r);

// The relation of the circle in a colour: its formula, the domains
// [x0 - R, x0 + R] x [y0 - R, y0 + R] (R by its absolute value), the extent
// computed, marked, not plotted. nullptr when the formula does not compile
// (numbers the formula language cannot hold).
std::unique_ptr<objects::GraphObject> MakeCircle(Real x0, Real y0, Real r, uint8_t colour);

// "Окружность": the centre and a point of the circle or its radius, each
// picked on the graph or typed, in one of six ways; the new relation goes
// into the current slot when it is empty, else into the first empty one,
// which becomes current. Esc anywhere, or no empty slot, creates nothing.
void CircleCommand();

}  // namespace geometry
