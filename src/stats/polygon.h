// The measures of a polyline, apart from any screen: the check of the two
// point numbers, the length of the chain between them, the area of the
// polygon and the columns that hatch one of its edges. Points are passed as
// the table's points 1..m (index 0 of the span is point 1).
#pragma once

#include <span>
#include <vector>

#include "formula/formula_code.h"
#include "objects/point_table.h"
#include "objects/scale.h"

namespace stats {

using formula::Real;
using objects::TablePoint;

// The typed point numbers a and b as n1 and n2: each must lie, as a real,
// within 1..m once rounded (halves to even); an open polyline also needs
// n1 <= n2. False (n1, n2 untouched) otherwise, also for values that are not
// numbers or too large to round.
bool PolylinePointNumbers(Real a, Real b, int m, bool closed, int& n1, int& n2);

// The length from point n1 to point n2 (1-based, already checked): n1 < n2
// along the chain; n1 > n2 (closed) from n1 to m, on to 1 and up to n2;
// n1 = n2 the whole perimeter when closed, 0 when open.
Real PolylineLengthOf(std::span<const TablePoint> points, int n1, int n2, bool closed);

// The segments of that stretch as pairs of point indices (0-based), in the
// order they are measured (and drawn in white when the polyline is plotted).
std::vector<std::pair<int, int>> PolylineStretch(int m, int n1, int n2, bool closed);

// The area a closed polyline's hatching covers. A simple polygon: |sum of
// (y_i + y_i+1)(x_i+1 - x_i)/2| over the edges, the closing one included. One
// whose edges cross or touch (repeated points apart): the even-odd area, in
// which the signed sum would cancel the loops turning the other way and
// count twice what is wound twice. 0 for an open polyline.
struct PolygonMeasure {
  Real area = 0;
  bool crosses = false;  // two edges meet elsewhere than at their common end
};
PolygonMeasure MeasurePolygon(std::span<const TablePoint> points, bool closed);
Real PolygonAreaOf(std::span<const TablePoint> points, bool closed);

// One hatching stroke of an edge: the vertical line at column c from row r0
// to row r1 of the graph area.
struct EdgeStroke {
  int c = 0, r0 = 0, r1 = 0;
  bool operator==(const EdgeStroke&) const = default;
};
// The strokes of edge (a, b) in a window drawn W x H: every column divisible
// by 4 from the left end's column up to before the right end's, each from
// just below the edge down (or up) to the x axis. Columns outside 0..W are
// left out (nothing of them would show).
std::vector<EdgeStroke> HatchEdgeStrokes(const TablePoint& a, const TablePoint& b,
                                         const objects::Window& w, int W, int H);

}  // namespace stats
