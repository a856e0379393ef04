// The curve plotter shared by the analytic kinds (and the value table's
// polynomial): it steps the object's parameter across its interval, skips
// undefined points, refines the step on steep stretches and at the edges of
// the domain, and breaks the line at jumps. The sampling is pure and yields
// world segments; PlotCurve maps and draws them.
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>
#include <vector>

#include "objects/graph_object.h"
#include "objects/scale.h"

namespace objects {

// A piece of the curve to draw, in world coordinates. `continues` is set when
// it starts where the segment handed out just before it ended.
struct Segment {
  Real x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool continues = false;
};

// The steps a plot of one curve may take (those of the walks across the
// edges of its domain included): far more than any curve at 500 plot points
// needs, however steep, and about a second of computing. A polar or
// parametric curve over a long interval, or in a tiny window, would
// otherwise take hours.
inline constexpr int64_t kWalkBudget = 2'000'000;
// The steps between two looks of the walk at its budget and its progress.
inline constexpr int kWalkBlock = 4096;

// What a plot of one object steps over: the parameter from tA to tB with the
// base step h0, the height of the window (for the jump rule), and how many
// steps the walk may take.
struct CurvePlan {
  Real tA = 0, tB = 0, h0 = 0;
  Real height = 0;  // MaxY - MinY
  int64_t budget = std::numeric_limits<int64_t>::max();
};

// The plan for an object in a window with N steps, with the budget
// kWalkBudget. Only explicit functions are cut to the visible part of their
// interval.
CurvePlan PlanCurve(const GraphObject& o, const Window& w, int N);

// How a walk ended: at the end of its interval, stopped (Esc), or cut short
// by its budget (what it walked is what it reached).
enum class WalkEnd : uint8_t { kComplete, kStopped, kCutShort };

// Whether the segment between two points is drawn: all four coordinates
// defined and the jump at most nine tenths of the window height.
bool Joinable(Real x0, Real y0, Real x1, Real y1, Real height);

// A callable passed down without owning it (cheaper per call than
// std::function in the plotter's inner loop). The callable must outlive it.
template <typename Signature>
class FunctionRef;
template <typename R, typename... Args>
class FunctionRef<R(Args...)> {
 public:
  FunctionRef() = default;
  template <typename F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef>)
      FunctionRef(F&& f)  // NOLINT: converting on purpose, like std::function
      : object_(const_cast<void*>(static_cast<const void*>(&f))),
        call_([](void* o, Args... args) -> R {
          return (*static_cast<std::remove_reference_t<F>*>(o))(std::forward<Args>(args)...);
        }) {}
  explicit operator bool() const { return call_ != nullptr; }
  R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

 private:
  void* object_ = nullptr;
  R (*call_)(void*, Args...) = nullptr;
};

using SegmentSink = FunctionRef<void(const Segment&)>;
using StopPoll = FunctionRef<bool()>;
// How far a computation has come: `done` of `total` (a length of its
// interval, rows, passes). Told between its blocks, rows or passes, never
// inside their loops.
using ProgressReport = FunctionRef<void(double done, double total)>;

// Samples the curve of the plan and hands each segment to draw to `emit`.
// After every step `stop` is asked; true ends the plot at once. After every
// kWalkBlock steps the walk ends when it has spent the plan's budget, and
// otherwise tells `progress` how far its parameter has come (t - tA of
// tB - tA). The closing segment comes only when the walk went to the end.
WalkEnd SampleCurve(const GraphObject& o, const CurvePlan& plan, const StopPoll& stop,
                    const SegmentSink& emit, const ProgressReport& progress = {});
// The same, collecting the segments; completed tells whether the walk went to the end.
std::vector<Segment> SampleCurve(const GraphObject& o, const CurvePlan& plan,
                                 const StopPoll& stop = {}, bool* completed = nullptr,
                                 WalkEnd* end = nullptr);

// The walk of one step across an edge of the domain: from t - 10h to t + h
// in steps of h/10, and h/100 right around the edge. (x0, y0) is the point
// before t. Segments go to `emit` by the same rule.
void RefineEdge(const GraphObject& o, Real t, Real h, Real x0, Real y0, Real height,
                const SegmentSink& emit);

// Steps of a plot between two looks at the keyboard (Scale().poll).
inline constexpr int kPollSteps = 8;

// Plots the object in the current scale and its colour, in the graph area,
// looking at the keyboard every kPollSteps steps: Esc or the right button
// stops the plot and leaves the object not plotted; otherwise Plotted is set.
// A walk that runs long shows its progress in the hint panel; one cut short
// by its budget stays drawn as far as it came, is plotted, and says so in the
// hint panel.
void PlotCurve(GraphObject& o);

// The extent of the object's points over its whole interval, at the N + 1
// points of the grid (GridPoint: both ends and the round points hit exactly);
// undefined coordinates are left out, so an object without a defined point
// (or an interval with A >= B) keeps +4E+400 for the minima and -4E+400 for
// the maxima.
Extent ComputeExtent(const GraphObject& o, int N);

}  // namespace objects
