// Running the point of the graph cursor along the current object (Tab in
// "Координаты   F9"): over the pixel columns for a y(x) and a value table,
// over the steps of the parameter for a polar function and a parametric
// curve. The point sits on the object's curve; the coordinate strip shows x
// and y (with the parameter for a curve, with the derivative y' for a y(x))
// or says that the object has no value there.
//
// The points and the strip text are computed apart from the drawing; the
// parameter's step is the one a plot of the object starts with
// (PlanCurve, plot_curve.h).
#pragma once

#include <cstdint>
#include <string>

#include "objects/graph_object.h"
#include "objects/pointing.h"

namespace objects {

enum class TraceStepping { kNone, kColumn, kParameter };
// How the point goes along the object: kNone for no object, a relation, a
// sample and a polyline.
TraceStepping SteppingOf(const GraphObject* o);

// The parameter's steps in a window with N plotting points: t_i = tA + i h
// for i < last, t_last = tB (last 0 for an interval without a step). Over
// more than kMaxTraceSteps steps the step grows to cover the interval in so many.
inline constexpr long long kMaxTraceSteps = 1000000000;
struct TraceSteps {
  Real tA = 0, tB = 0, h = 0;
  long long last = 0;
};
TraceSteps PlanTraceSteps(const GraphObject& o, const Window& w, int N);
Real StepParameter(const TraceSteps& s, long long i);

// A point of the trace: the parameter (x itself over a column), the world
// point and its pixel. `defined` when the object has both coordinates there
// (over a column: x inside the object's interval and y defined). The
// derivative is the increment rule's (FormulaDerivative), for a y(x) only.
struct TracePoint {
  Real t = 0, x = 0, y = 0;
  bool defined = false;
  bool with_derivative = false;
  Real derivative = 0;
  Pixel pixel;
};
// The point over graph column `column` (its pixel is in that column).
TracePoint ColumnPoint(const GraphObject& o, const Window& w, int W, int H, int column);
// The point of step i (0..last).
TracePoint StepPoint(const GraphObject& o, const TraceSteps& s, const Window& w, int W, int H,
                     long long i);
// The step whose defined point lies nearest to pixel p, looking at every
// step, or at evenly spread ones where there are more than 4000 (0 when
// none is defined).
long long NearestStep(const GraphObject& o, const TraceSteps& s, const Window& w, int W, int H,
                      Pixel p);

// The strip text: "x=.. y=.." over a column (" y'=.." for a y(x)), "t=.. x=..
// y=.." along a parameter (the object's own letter); an absent value reads
// "не определено". Code page 1125.
std::string TraceText(const GraphObject& o, const TracePoint& p, TraceStepping stepping);

// The trace of the current object from the graph-area pixel (column, row):
// ← and → (and the page steps) move the point, a click in the graph area
// puts it at the click. Ends on Tab or Esc (back to the free cursor) or on a
// left click outside the graph area, and returns that key (ui::kCharTab,
// ui::kStopEsc, ui::kStopLeftOutside) with the point's pixel, held inside the
// graph area, in column and row. Leaves nothing on the screen. For an object
// that cannot be traced it returns ui::kCharTab at once.
uint8_t TraceCurve(int& column, int& row, int help_context);

}  // namespace objects
