// The hatching that shows what an integral measures: vertical strokes under a
// graph for a plain integral, cross-sections of the solid of revolution for
// the volumes (front arcs in the front-arc colour, back arcs in the back-arc
// colour). The strokes are computed from the window (pure) and then drawn.
#pragma once

#include <vector>

#include "objects/graph_object.h"
#include "objects/scale.h"

namespace analysis {

using formula::Real;

// One stroke, in pixels of the graph area: column c at the graph's row r,
// and the column and row of the axes (x = 0 and y = 0).
struct HatchStroke {
  int c = 0, r = 0, c0 = 0, r0 = 0;
  bool operator==(const HatchStroke&) const = default;
};

// The strokes for one object over [a, b] clipped to its domain and to the
// window: every fourth column from two pixels right of the start, where the
// object is defined. None when [a, b] misses the domain or the window.
std::vector<HatchStroke> HatchStrokes(Real a, Real b, const objects::GraphObject& o,
                                      const objects::Window& w, int W, int H);

// The radii of the cross-section ellipse of a volume stroke: about Ox
// (kind 2) centred at (c, r0) with radii |r - r0| div 4 and |r - r0|, about
// Oy (kind 3) centred at (c0, r) with radii |c - c0| and |c - c0| div 6.
// Rows and columns of far points are held at +-30000, so the differences
// are taken in int; radii beyond what can show on a screen are held at
// kMaxStrokeRadius.
struct StrokeEllipse {
  int x = 0, y = 0, rx = 0, ry = 0;
  bool operator==(const StrokeEllipse&) const = default;
};
inline constexpr int kMaxStrokeRadius = 16383;
StrokeEllipse StrokeEllipseOf(const HatchStroke& s, int kind);

// Draws one stroke in the current viewport: kind 1 a vertical line from the
// graph to the x axis in the current colour and write mode; kinds 2 and 3
// the arcs of the cross-section (always drawn over).
void DrawHatchStroke(int c, int r, int c0, int r0, int kind);

// Hatches the region of the integral of one object in the graph area, in
// the marking colour, exclusive-or for the straight strokes.
void HatchIntegralRegion(Real a, Real b, int kind, const objects::GraphObject& o);

}  // namespace analysis
