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
#include "ui/method_window.h"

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

// What the method window lists of a scan: one entry per report, in the order
// of InequalityScan::reports, with the scan step it came from and every
// bisection step that led to it. Recorded only when asked for.
struct BisectionStep {
  Real lo = 0, hi = 0;      // the bracket this step halves
  Real mid = 0, value = 0;  // its midpoint and f there
};
enum class BisectionEnd : uint8_t {
  kNarrow,   // the bracket became narrower than kBisectionWidth
  kExact,    // f(mid) equals the comparison value
  kStuck,    // the midpoint no longer falls between the ends
  kStopped,  // `stop` (Esc)
};
struct BisectionSteps {
  int function = 0;          // which of the system's functions (0 for one inequality)
  Real f_lo = 0, f_hi = 0;   // its values at the ends of the scan step
  bool zero_at_end = false;  // the system: 0 at an end of the step, taken there (no bisection)
  std::vector<BisectionStep> steps;
  BisectionEnd end = BisectionEnd::kNarrow;
};
// Why one inequality's bisected sign change was reported as it was.
enum class RootRule : uint8_t {
  kNone,
  kNearer,        // f(mid) no farther from a than at the step's nearer end: a root
  kBeside,        // mid right beside that end: a root at the sample
  kFarther,       // f(mid) farther from a: a jump through infinity
  kUndefinedMid,  // some midpoint had no value
};
enum class ReportOrigin : uint8_t {
  kUndefinedStep,  // a step with an undefined end (an asymptote)
  kSampleEqual,    // f equals a at a sample (a root)
  kAllZero,        // the system: every function is 0 at a sample (a root)
  kSignChange,     // one inequality: a sign change, bisected
  kUndefinedMid,   // the system: a bisection met an undefined midpoint (an asymptote)
  kBoundary,       // the system: the step enters or leaves the solution set (a root)
};
struct ReportSteps {
  ReportOrigin origin = ReportOrigin::kSignChange;
  Real lo = 0, hi = 0;      // the scan step
  Real f_lo = 0, f_hi = 0;  // one inequality: f at the step's ends
  bool entering = false;    // kBoundary: entering the set (the largest root) or leaving it
  RootRule rule = RootRule::kNone;
  std::vector<BisectionSteps> bisections;
};
struct ScanSteps {
  Real step = 0;  // the scan's step width
  std::vector<ReportSteps> reports;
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
// `method`, when given, receives the steps behind every report.
InequalityScan ScanInequality(const RowFunction& f, Real a, int sign, Real x0, Real x1, int steps,
                              const StopPoll& stop = {}, const ProgressReport& progress = {},
                              ScanSteps* method = nullptr);

// The system min_i f_i(x) >= 0 over [x0, x1] in `steps` steps.
InequalityScan ScanSystem(std::span<const RowFunction> functions, Real x0, Real x1, int steps,
                          const StopPoll& stop = {}, const ProgressReport& progress = {},
                          ScanSteps* method = nullptr);

// The window "Корень:" with x; with_line and a plotted object, first a yellow
// vertical line from the object's point at x to the x axis. With a method the
// box is a line taller and offers the method's window on its key.
void ShowRootBox(Real x, bool with_line, const objects::GraphObject* object = nullptr,
                 const ui::Method* method = nullptr);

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
