// Regions of the plane: the shading of the solution set of a system
// G_1(x, y) >= 0, G_2(x, y) >= 0, ... of relations ("С-ма нерав. G(x,y)>=0"),
// and the area (or weighted area) of regions the user fills in by pointing
// ("Площадь по точкам"). Both work on the pixel grid of the graph area.
//
// The numeric parts are pure: RegionScan returns the pixels to dot, CountArea
// sums over a copy of the screen's pixels. The commands draw.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "formula/formula_code.h"
#include "objects/plot_curve.h"
#include "objects/scale.h"

namespace analysis {

using formula::FormulaCode;
using formula::Real;

// The state of a point for a list of relations, in list order: 1 when every
// G >= 0; otherwise the last relation that is negative (0) or undefined (2)
// decides.
inline constexpr int kStateOutside = 0;
inline constexpr int kStateInside = 1;
inline constexpr int kStateUndefined = 2;
int RelationState(std::span<const FormulaCode* const> relations, Real x, Real y);
// The state one relation's value gives a point: 2 for |v| >= UndefinedValue
// (and infinities and NaN), 0 below 0, else 1 (G = 0 satisfies G >= 0).
int ValueState(Real v);

// The rectangle common to the relations' domains and the window.
struct RegionRect {
  Real xlo = 0, xhi = 0, ylo = 0, yhi = 0;
};

struct RegionPixel {
  int column = 0, row = 0;  // in the graph area
  bool operator==(const RegionPixel&) const = default;
};

// A row of grid points whose states were computed together: every relation
// evaluated at (xs[k], y) in one call.
struct RegionBatch {
  Real y = 0;
  std::vector<Real> xs;
};

struct RegionShading {
  std::vector<RegionPixel> pixels;  // one pixel in five along each row of the set
  bool stopped = false;
  // The evaluations of the scan, in order, when asked for: each grid point
  // appears once (the benchmark's floor makes exactly these calls).
  std::vector<RegionBatch> batches;
};

// Scans the rectangle (in a window drawn W x H) with 10-pixel cells and a
// fine step of `fine` pixels (1 or 2) inside the cells with a corner in the
// set; the pixels stay inside the rectangle. Each grid point's state is
// computed once, a run of a row of points at a time (every corner first,
// then the fine points of a few bands of cells, on the worker threads);
// the dots follow on the calling thread, band by band. `stop` is asked every
// few fine points and after every cell; `progress` is told the pixel rows
// done after every band of cells.
RegionShading ScanRegion(std::span<const FormulaCode* const> relations, const RegionRect& rect,
                         const objects::Window& window, int W, int H, int fine,
                         const objects::StopPoll& stop = {}, bool keep_batches = false,
                         const objects::ProgressReport& progress = {});

// Dots the solution set of the relations over the rectangle in the graph
// area (the dot colour), showing the rows done while the scan runs long;
// false when Esc ended it.
bool ShadeRegion(std::span<const FormulaCode* const> relations, const RegionRect& rect);

// A copy of the graph area's pixels, (column, row) row by row.
struct PixelMap {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  // The colour at (c, r); `outside` beyond the map.
  int At(int c, int r, int outside = -1) const {
    if (c < 0 || r < 0 || c >= width || r >= height) return outside;
    return pixels[static_cast<size_t>(r) * static_cast<size_t>(width) + static_cast<size_t>(c)];
  }
};

inline constexpr int kAreaBoundary = 8;  // dark grey
inline constexpr int kAreaFill = 14;     // yellow

// The sum over the filled pixels of the rectangle c0..c1 x r_top..r_bottom:
// a pixel of the fill colour, or a boundary pixel beside a filled one in its
// row, counts with weight 1 (no weight formula) or the formula's value at
// its point (x from x_start by sx per column, y from y_start down by sy per
// row) where that is defined. Pixels outside the rectangle count as not filled.
// The weights of a row are evaluated in one call, the rows on the worker
// threads; the sum is taken here, pixel by pixel in order.
Real CountArea(const PixelMap& map, int c0, int c1, int r_top, int r_bottom,
               const FormulaCode* weight, Real x_start, Real y_start, Real sx, Real sy);

// "С-ма нерав. G(x,y)>=0": dots the solution set of the marked and plotted
// relations over their common domain in the window; nothing without one.
void RelationSystemCommand();

// "Площадь по точкам".
void AreaByPointsCommand();

}  // namespace analysis
