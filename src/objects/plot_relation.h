// The plot of a relation G(x,y) = 0: the visible part of its domain is
// scanned in cells ten pixels square; only where the signs of G at a cell's
// corners differ is the cell scanned again pixel by pixel (two pixels below
// 100 plot points), and a fine cell whose top-left, top-right and bottom-left
// signs are defined and not all equal marks its top-left pixel. Corner signs
// are shared between neighbouring cells: every corner of the coarse grid, and
// of each fine grid, is evaluated once.
//
// The scan is pure: it asks a CornerValues call for the values of whole rows of
// corners and hands the pixels to mark to a sink. PlotRelation draws them.
// The plot and RelationPixels evaluate the rows on the worker threads
// (formula/workers.h), a coarse line or a fine cell per item; the marks, the
// stop polls and the progress stay on the calling thread, in the scan's
// order, so the pixels are those of one thread. ScanRelation runs a caller's
// CornerValues on the calling thread alone.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "objects/graph_object.h"
#include "objects/plot_curve.h"
#include "objects/scale.h"

namespace objects {

// The rectangle a relation is defined on.
struct RelationDomain {
  Real MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
};

// What one scan steps over.
struct RelationPlan {
  bool empty = true;    // nothing to scan (nothing is drawn, the plot is complete)
  int m = 1;            // fine factor: fine cells of m x m pixels
  Real xa = 0, xb = 0;  // the visible part of the domain
  Real ya = 0, yb = 0;
  int columns = 0, rows = 0;  // its width and height in pixels
  Real dx = 0, dy = 0;        // one pixel in world units
};

// The plan of a scan of the domain in a window drawn W x H with N plot
// points. Empty when the domain and the window do not overlap, or when the
// visible part's ends map to the same column or to the same row (its pixel
// size would be infinite or 0/0).
RelationPlan PlanRelation(const RelationDomain& d, const Window& w, int W, int H, int N);

// Fills values[i] with G at (xs[i], y). (The two spans have the same size.)
using CornerValues = FunctionRef<void(std::span<const Real> xs, Real y, std::span<Real> values)>;
// A pixel to mark, in the window's columns and rows.
using PixelSink = FunctionRef<void(int x, int y)>;

// G over a row of corners, as the plot evaluates it (one batch call); the
// scan takes the sign classes of the values (formula::SignClass).
void RelationCornerValues(const FormulaCode& g, std::span<const Real> xs, Real y,
                          std::span<Real> values);

// Scans the plan in the window, from the top row of cells down and each row
// from the left; the corners are the points of the visible domain's pixel
// grid (formula::GridPoint), counted, not summed. `stop` is asked after every
// coarse cell and after every row of fine cells (at most 11 fine cells); true
// ends the scan at once. `progress` is told the rows of cells done after
// each. Returns true when the scan went to the end.
bool ScanRelation(const RelationPlan& plan, const Window& w, int W, int H,
                  const CornerValues& values, const StopPoll& stop, const PixelSink& mark,
                  const ProgressReport& progress = {});

struct RelationPixel {
  int x = 0, y = 0;
  bool operator==(const RelationPixel&) const = default;
};
// The pixels the plot of G marks, collected (for callers that do not draw).
std::vector<RelationPixel> RelationPixels(const FormulaCode& g, const RelationDomain& d,
                                          const Window& w, int W, int H, int N,
                                          const StopPoll& stop = {}, bool* completed = nullptr);

// Plots G on the domain in the current scale and the object's colour, in the
// graph area. Esc or the right button (looked at on every kPollAsks-th ask
// of the scan) ends the plot at once and leaves the object not plotted;
// otherwise Plotted is set. A scan that runs long shows the rows of cells
// done in the hint panel.
inline constexpr int kPollAsks = 32;
void PlotRelation(GraphObject& o, const RelationDomain& d);

}  // namespace objects
