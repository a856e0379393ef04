// Index: stepping and steps; the points; the nearest step; the strip text;
// the trace loop.
#include "objects/curve_trace.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "formula/evaluator.h"
#include "formula/format_number.h"
#include "objects/graph_cursor.h"
#include "objects/kinds.h"
#include "objects/plot_curve.h"
#include "objects/scale.h"
#include "objects/slots.h"
#include "platform/graphics.h"
#include "ui/help_context.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen_layout.h"
#include "ui/windows.h"

namespace objects {
namespace {

using M = ui::MsgId;
using formula::FormatNumber;
using formula::IsDefined;

// At most this many steps are looked at for the nearest one.
constexpr long long kNearestLooks = 4000;

// The caller passes the verdict, because a coordinate can have a value and still count as absent.
std::string Value(Real v, bool defined) {
  return defined ? FormatNumber(v) : std::string(ui::Msg(M::kStripUndefined));
}

}  // namespace

// --- Stepping and steps ----------------------------------------------------------------
TraceStepping SteppingOf(const GraphObject* o) {
  if (!o) return TraceStepping::kNone;
  switch (o->KindCode()) {
    case kKindExplicit:
    case kKindTable:
      return TraceStepping::kColumn;
    case kKindPolar:
    case kKindParametric:
      return TraceStepping::kParameter;
    default:
      return TraceStepping::kNone;
  }
}

TraceSteps PlanTraceSteps(const GraphObject& o, const Window& w, int N) {
  const CurvePlan plan = PlanCurve(o, w, N);
  TraceSteps s;
  s.tA = plan.tA;
  s.tB = plan.tB;
  const Real span = s.tB - s.tA;
  // Written as negated comparisons so that a NaN fails them too. The early return leaves last and
  // h at 0, and StepParameter then gives tB for step 0.
  if (!(span > 0) || !(plan.h0 > 0) || !std::isfinite(span) || !std::isfinite(plan.h0)) return s;
  // The steps that reach tB: a quotient that misses a whole number only by
  // its rounding (2 pi over 2 pi / 100) is that number.
  const Real quotient = span / plan.h0;
  const Real whole = std::nearbyint(quotient);
  // Otherwise the count is rounded up and the last step is shorter. From 0 to 10 with h0 = 3 the
  // quotient 3.33 gives 4 steps: 0, 3, 6, 9 and then 10.
  const Real steps = std::fabs(quotient - whole) <= quotient * 1e-12L ? whole : std::ceil(quotient);
  if (!(steps >= 1)) return s;
  // Compared as Real before the conversion below, since converting a value too large for long long
  // is undefined. An infinite quotient ends up here as well.
  if (steps > static_cast<Real>(kMaxTraceSteps)) {
    s.last = kMaxTraceSteps;
    s.h = span / static_cast<Real>(kMaxTraceSteps);
  } else {
    s.last = static_cast<long long>(steps);
    s.h = plan.h0;
  }
  return s;
}

Real StepParameter(const TraceSteps& s, long long i) {
  // The end is tested first, so the last step is tB exactly, with no rounding from i * h. The
  // steps between are multiplied out from tA, so errors do not add up along the curve.
  if (i >= s.last) return s.tB;
  if (i <= 0) return s.tA;
  return s.tA + static_cast<Real>(i) * s.h;
}

// --- Points ----------------------------------------------------------------------------------
TracePoint ColumnPoint(const GraphObject& o, const Window& w, int W, int H, int column) {
  TracePoint p;
  p.t = p.x = WorldX(w, W, column);
  p.y = o.PointY(p.x);
  // A formula may well have a value outside the object's interval; the point still counts as
  // absent there.
  p.defined = p.x >= o.DomainMin() && p.x <= o.DomainMax() && IsDefined(p.y);
  if (p.defined && o.KindCode() == kKindExplicit) {
    p.with_derivative = true;
    p.derivative = formula::FormulaDerivative(p.x, o.Formula);
  }
  // Row 0 only fills the place when there is no value, so callers must check `defined` before
  // using it.
  p.pixel = {column, p.defined ? ScreenY(w, H, p.y) : 0};
  return p;
}

TracePoint StepPoint(const GraphObject& o, const TraceSteps& s, const Window& w, int W, int H,
                     long long i) {
  TracePoint p;
  p.t = StepParameter(s, std::clamp<long long>(i, 0, s.last));
  p.x = o.PointX(p.t);
  p.y = o.PointY(p.t);
  p.defined = IsDefined(p.x) && IsDefined(p.y);
  // For an undefined point the pixel keeps its default; NearestStep and TraceCurve read it only
  // after checking `defined`.
  if (p.defined) p.pixel = WorldToPixel(w, W, H, p.x, p.y);
  return p;
}

long long NearestStep(const GraphObject& o, const TraceSteps& s, const Window& w, int W, int H,
                      Pixel p) {
  // Division rounded up: 10000 steps give a stride of 13999 / 4000 = 3, and up to 4000 steps give
  // 1, which looks at each of them.
  const long long stride = std::max<long long>(1, (s.last + kNearestLooks - 1) / kNearestLooks);
  long long best = 0;
  long long best_distance = -1;
  // Capping at s.last makes sure the end of the curve is looked at even when the stride does not
  // land on it; the break below then ends the loop.
  for (long long i = 0;; i = std::min(i + stride, s.last)) {
    const TracePoint q = StepPoint(o, s, w, W, H, i);
    if (q.defined) {
      const long long dx = q.pixel.column - p.column, dy = q.pixel.row - p.row;
      const long long d = dx * dx + dy * dy;
      // A distance of -1 means no defined point has been met yet. The strict comparison keeps the
      // earliest of equally near steps, as where a closed curve meets itself.
      if (best_distance < 0 || d < best_distance) {
        best = i;
        best_distance = d;
      }
    }
    if (i >= s.last) break;
  }
  return best;
}

// --- The strip text -----------------------------------------------------------------------------
std::string TraceText(const GraphObject& o, const TracePoint& p, TraceStepping stepping) {
  std::string t;
  if (stepping == TraceStepping::kParameter) {
    // The cast matters because std::tolower is undefined for a negative char.
    t += static_cast<char>(std::tolower(static_cast<unsigned char>(o.ArgLetter)));
    t += ui::Msg(M::kStripEquals);
    t += FormatNumber(p.t);
    t += ui::Msg(M::kStripGap);
    t += ui::Msg(M::kStripX);
    // x and y are judged separately, so one can show its number while the other reads as
    // undefined.
    t += Value(p.x, IsDefined(p.x));
    t += ui::Msg(M::kStripY);
    t += Value(p.y, IsDefined(p.y));
    return t;
  }
  t += ui::Msg(M::kStripX);
  t += FormatNumber(p.x);
  t += ui::Msg(M::kStripY);
  t += Value(p.y, p.defined);
  if (p.with_derivative) {
    t += ui::Msg(M::kStripDerivative);
    t += Value(p.derivative, IsDefined(p.derivative));
  }
  return t;
}

// --- The trace loop
// -------------------------------------------------------------------------------
namespace {

// The arrow and the guide lines at a pixel, in XOR: the same call again erases them.
void DrawMarks(Pixel at) {
  SetGraphViewPort();
  platform::SetSolidPen(15, platform::kXorPut);
  DrawArrowCursor(at.column, at.row);
  DrawGuideLines(at.column, at.row, at.column, at.row);
}

}  // namespace

uint8_t TraceCurve(int& column, int& row, int help_context) {
  const GraphObject* o = CurrentSlotObject();
  const TraceStepping stepping = SteppingOf(o);
  // This also covers an empty slot: o is null only together with kNone, so it can be dereferenced
  // below.
  if (stepping == TraceStepping::kNone) return ui::kCharTab;

  const GraphLoopScope scope(help_context);
  const ui::ScreenLayout& layout = scope.layout;
  ui::ShowHint(ui::Msg(M::kTraceHint));

  const ScaleState& s = Scale();
  // Planned once for the whole trace, so the steps hold only as long as the window and PlotPoints
  // stay the same during the loop.
  const TraceSteps steps = stepping == TraceStepping::kParameter
                               ? PlanTraceSteps(*o, s.window, s.PlotPoints)
                               : TraceSteps{};
  // Where the trace starts from a pixel: its column, or the nearest step.
  int trace_column = 0;
  long long step = 0;
  auto start_at = [&](Pixel at) {
    trace_column = std::clamp(at.column, 0, s.W);
    if (stepping == TraceStepping::kParameter)
      step = NearestStep(*o, steps, s.window, s.W, s.H, at);
  };
  start_at({column, row});
  // Where the arrow stands: the point's pixel, or while the object has no
  // point there, the last one shown (over a column: in that column).
  Pixel shown{std::clamp(column, 0, s.W), std::clamp(row, 0, s.H)};

  uint8_t key = 0;
  for (;;) {
    const TracePoint p = stepping == TraceStepping::kColumn
                             ? ColumnPoint(*o, s.window, s.W, s.H, trace_column)
                             : StepPoint(*o, steps, s.window, s.W, s.H, step);
    if (p.defined)
      shown = p.pixel;
    else if (stepping == TraceStepping::kColumn)
      shown.column = trace_column;
    // Drawn in XOR, so `shown` must not change before the matching call after the read; otherwise
    // the old marks would stay and new ones would appear.
    DrawMarks(shown);
    CursorState().GuidesDrawn = true;
    WriteStripText(TraceText(*o, p, stepping));

    SetGraphViewPort();
    // Starts from 0 on each pass, so what the read leaves in it is a displacement. Only the column
    // part is used: moving up or down does nothing.
    ui::GridCursor cursor{0, 0};  // the step's movement, from 0
    int x = 0, y = 0;
    uint8_t character = 0, scan = 0;
    ui::MouseShow();
    ui::ReadInputStep(cursor, x, y, character, scan);
    ui::MouseHide();
    // Done before the key is examined, so each way out of the loop leaves the picture without
    // marks.
    DrawMarks(shown);  // erased
    CursorState().GuidesDrawn = false;
    key = character;
    if (key == ui::kCharTab || key == ui::kStopEsc) break;
    if (key == ui::kCharLeftClick) {
      if (!ui::PointInRect(x, y, layout.GraphZone)) break;  // ends the command
      // The click comes in screen coordinates, while start_at expects pixels counted from the plot
      // area's corner.
      start_at({x - layout.PlotArea.x1, y - layout.PlotArea.y1});
      continue;
    }
    if (stepping == TraceStepping::kColumn) {
      trace_column += cursor.column;
      // Any overshoot lands on the opposite edge and is not carried over: with W = 600, moving 10
      // from column 595 gives 0, not 4.
      if (trace_column > s.W) trace_column = 0;  // around, as the free cursor goes
      if (trace_column < 0) trace_column = s.W;
    } else {
      // A parameter stops at its ends instead of going around.
      step = std::clamp<long long>(step + cursor.column, 0, steps.last);
    }
  }

  // A defined point can lie above or below the window, so `shown` may be off the graph; it is
  // brought back inside only here, for the caller's cursor.
  column = std::clamp(shown.column, 0, s.W);
  row = std::clamp(shown.row, 0, s.H);
  return key;
}

}  // namespace objects
