// "Касательная": the derivative of the current explicit function at a point
// x0, studied by secants through (x0 + dx, y(x0 + dx)) with their difference
// quotients, and by the tangent line with the numerical derivative. What is
// drawn stays on the picture until it is next redrawn.
#pragma once

#include <array>
#include <string_view>

#include "objects/graph_object.h"
#include "objects/plot_curve.h"

namespace objects {

// Acts on the object of the current slot when it is an explicit function:
// asks for x0 and runs the dialog (nothing for another kind or an empty slot).
void TangentCommand();
// The menu loop of secants and tangents at x0.
void TangentDialog(Real x0, const GraphObject& o);

// The projection lines of the point (x, y) onto the axes with their labels,
// and, when (px, py) is a point (both below 1e100), those of it too; drawn
// exclusive-or in the marking colour, so the same call again erases them.
void DrawReferenceLines(Real x, Real y, Real px, Real py, std::string_view labelX,
                        std::string_view labelY, std::string_view prevLabelX,
                        std::string_view prevLabelY);

// The secant through (x0, y0) with slope k across the visible interval
// lo..hi, as three pieces split at x0 and x1.
std::array<Segment, 3> SecantSegments(Real lo, Real hi, Real x0, Real y0, Real x1, Real k);
// The tangent through (x0, y0) with slope k, from each end of lo..hi to the point.
std::array<Segment, 2> TangentSegments(Real lo, Real hi, Real x0, Real y0, Real k);

}  // namespace objects
