// Arc length of the marked curves between two parameter values, with the arc
// highlighted on the graph; and the texts of the distance from a fixed point
// (the formula of the distance object and the readout of the cursor's strip).
#pragma once

#include <string>
#include <vector>

#include "formula/formula_code.h"
#include "objects/graph_object.h"
#include "objects/plot_curve.h"
#include "objects/scale.h"

namespace analysis {

using formula::Real;

// "Длина дуги ": the lengths of the marked curves (y(x), r(f), parametric,
// value table) over [a, b], summed, in the result box.
void ArcLengthCommand();

// What HighlightArc draws, in world coordinates: the chords between
// successive points of the arc whose ends are both defined, and a small
// circle at each end of the arc that is defined.
struct ArcHighlight {
  std::vector<objects::Segment> chords;
  bool start_circle = false, end_circle = false;
  Real start_x = 0, start_y = 0, end_x = 0, end_y = 0;
  bool empty = true;  // nothing at all to draw
};
// The arc of the object for t in [a, b] clipped to its domain (an explicit
// function also to the window) in `steps` steps (at least 1).
ArcHighlight PlanHighlight(Real a, Real b, const objects::GraphObject& o, const objects::Window& w,
                           int steps);
// Draws the highlight of the arc in white over the graph (steps: PlotPoints div 4).
void HighlightArc(Real a, Real b, const objects::GraphObject& o);

// "Расстояние до точки": a point fixed from the screen or the keyboard, then
// the graph cursor shows the distance from it to the arrow, with a line
// between them. A temporary relation in a free slot holds the distance
// formula while the cursor runs; the slot is empty again afterwards. Ends
// silently when the point lies outside the window or no slot is free.
void DistanceCommand();

// The formula of the distance from (x0, y0) to (x, y), as the distance
// object is given it: for (-1, 2) "Sqrt((y-2)^2+(x+1)^2)".
std::string DistanceFormulaText(Real x0, Real y0);
// The cursor strip's distance: "r=" and the distance formula's value at (x, y).
std::string DistanceReadout(const formula::FormulaCode& distance, Real x, Real y);

}  // namespace analysis
