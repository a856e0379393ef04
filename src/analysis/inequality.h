// Inequalities in one variable, solved on the graph: f(x) < a or f(x) > a for
// each marked function of x ("Неравенство"), and the system y1(x) >= 0,
// y2(x) >= 0, ... of the marked and plotted explicit functions ("С-ма нерав.
// y(x)>=0"). A fixed-step scan of the visible part of the domain finds the
// steps inside the solution set; bisection finds the boundary in each step
// where the sign changes.
//
// The scans are pure: they take the functions as row callables (the values
// at a row of points in one call, as the kinds' PointsXY and the batch
// evaluation give them) and return the steps to mark and the reports (roots and places without a
// finite value) in the order they are met; the commands draw the marks and show the reports.
//
// A point belongs to the solution set only where every function involved is
// defined. A run of steps with an undefined end gives one "Асимптота" report;
// one bisection gives at most one report.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "formula/formula_code.h"
#include "objects/graph_object.h"
#include "objects/plot_curve.h"

namespace analysis {

using formula::Real;

// 0: f(x) < a, 1: f(x) > a (both strict).
inline constexpr int kSignLess = 0;
inline constexpr int kSignGreater = 1;

// Bisection ends once its bracket is narrower than this.
inline constexpr Real kBisectionWidth = 0.002L;

struct ScanReport {
  enum Kind : uint8_t { kRoot, kAsymptote };
  Kind kind = kRoot;
  Real x = 0;
  bool operator==(const ScanReport&) const = default;
};

struct InequalityScan {
  bool scanned = false;      // the range held at least one step
  Real first = 0, last = 0;  // the first and the last sample (the comparison line spans them)
  std::vector<Real> inside;  // left ends of the steps inside the solution set
  std::vector<ScanReport> reports;
  bool stopped = false;  // Esc (stop() true) ended the scan
};

// Writes f(xs[i]) into ys[i] for every i (ys is as long as xs). A scan asks
// for its whole grid in one call, and a bisection for one point at a time.
using RowFunction = objects::FunctionRef<void(std::span<const Real> xs, std::span<Real> ys)>;
using StopPoll = objects::StopPoll;
using ProgressReport = objects::ProgressReport;

// Scans f over [x0, x1] in `steps` steps for f(x) < a (sign 0) or f(x) > a
// (sign 1). Nothing unless x0 < x1; the scan stops when a step no longer
// advances x. `stop` is asked after every step and every halving;
// `progress` is told the steps done (of `steps`) after every 16.
InequalityScan ScanInequality(const RowFunction& f, Real a, int sign, Real x0, Real x1, int steps,
                              const StopPoll& stop = {}, const ProgressReport& progress = {});

// The system min_i f_i(x) >= 0 over [x0, x1] in `steps` steps.
InequalityScan ScanSystem(std::span<const RowFunction> functions, Real x0, Real x1, int steps,
                          const StopPoll& stop = {}, const ProgressReport& progress = {});

// The window "Корень:" with x; with_line and a plotted object, first a yellow
// vertical line from the object's point at x to the x axis.
void ShowRootBox(Real x, bool with_line, const objects::GraphObject* object = nullptr);

// Scans one object over the visible part of its domain, marks the solution
// on the x axis (and draws the line y = a when it is plotted) and shows the
// reports. False when Esc ended it.
bool SolveInequality(Real a, int sign, objects::GraphObject& object);

// The previous sign choice: 0.
void InitInequality();
// "Неравенство": the sign, the value a, then every marked function of x
// (the command runs while one is marked: the command table's rule).
void InequalityCommand();
// "С-ма нерав. y(x)>=0" over the marked and plotted explicit functions.
void SystemInequalityCommand();

}  // namespace analysis
