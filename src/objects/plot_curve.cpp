#include "objects/plot_curve.h"

#include <cmath>

#include "platform/graphics.h"
#include "ui/input.h"
#include "ui/windows.h"

namespace objects {
namespace {

bool Defined(Real v) {
  return std::fabs(v) < formula::UndefinedValue;
}

}  // namespace

CurvePlan PlanCurve(const GraphObject& o, const Window& w, int N) {
  CurvePlan p;
  p.tA = o.DomainMin();
  p.tB = o.DomainMax();
  p.h0 = ui::MinOf(p.tB - p.tA, w.MaxX - w.MinX) / (N > 0 ? N : 1);
  if (o.KindCode() == kKindExplicit) {
    p.tA = ui::MaxOf(w.MinX, o.DomainMin());
    p.tB = ui::MinOf(w.MaxX, o.DomainMax());
  }
  p.height = w.MaxY - w.MinY;
  return p;
}

bool Joinable(Real x0, Real y0, Real x1, Real y1, Real height) {
  return Defined(y0) && Defined(y1) && Defined(x0) && Defined(x1) &&
         std::fabs(y0 - y1) <= Real(0.9) * height;
}

void RefineEdge(const GraphObject& o, Real t, Real h, Real x0, Real y0, Real height,
                const SegmentSink& emit) {
  Real s = t - 10 * h;
  Real xs0 = x0, ys0 = y0;
  Real hs = h / 10;
  Real e = 0;
  bool refining = false;
  while (s <= t + h) {
    const Real xs1 = o.PointX(s), ys1 = o.PointY(s);
    if (Joinable(xs0, ys0, xs1, ys1, height)) emit({xs0, ys0, xs1, ys1});
    if (Defined(ys0) != Defined(ys1) && !refining) {
      e = s;
      s = s - hs;
      hs = hs / 10;
      refining = true;
    }
    if (refining && s >= e) {
      refining = false;
      hs = 10 * hs;
    }
    const Real next = s + hs;
    if (!(next > s)) break;  // the step vanished against s: nothing more to walk
    s = next;
    xs0 = xs1;
    ys0 = ys1;
  }
}

bool SampleCurve(const GraphObject& o, const CurvePlan& plan, const StopPoll& stop,
                 const SegmentSink& emit) {
  const Real h0 = plan.h0;
  // An empty or unusable window (the extent of an object without defined
  // points) gives no usable step: nothing to walk.
  if (!(h0 > 0) || !std::isfinite(h0)) return true;
  const Real tA = plan.tA, tB = plan.tB;
  Real h = h0;
  Real x0 = o.PointX(tA), y0 = o.PointY(tA);
  Real t = tA + h;
  while (t <= tB) {
    const Real x1 = o.PointX(t), y1 = o.PointY(t);
    if (Joinable(x0, y0, x1, y1, plan.height)) emit({x0, y0, x1, y1});
    // Once fine, the step stays fine while the curve rises by more than h0 a step.
    h = std::fabs(y1 - y0) > 10 * h ? h0 / 10 : h0;
    if (Defined(y0) != Defined(y1)) RefineEdge(o, t, h, x0, y0, plan.height, emit);
    const Real next = t + h;
    x0 = x1;
    y0 = y1;
    if (stop && stop()) return false;
    if (!(next > t)) break;  // the step vanished against t
    t = next;
  }
  // The closing segment to the end of the interval (the sums of the steps may
  // stop short of it); an interval wholly outside the window has none.
  if (tA <= tB) {
    const Real x1 = o.PointX(tB), y1 = o.PointY(tB);
    if (Joinable(x0, y0, x1, y1, plan.height)) emit({x0, y0, x1, y1});
  }
  return true;
}

std::vector<Segment> SampleCurve(const GraphObject& o, const CurvePlan& plan, const StopPoll& stop,
                                 bool* completed) {
  std::vector<Segment> out;
  const bool done = SampleCurve(o, plan, stop, [&out](const Segment& s) { out.push_back(s); });
  if (completed) *completed = done;
  return out;
}

void PlotCurve(GraphObject& o) {
  ScaleState& scale = Scale();
  SetGraphViewPort();
  const CurvePlan plan = PlanCurve(o, scale.window, scale.PlotPoints);
  const platform::DrawState saved = platform::SaveDrawState();
  platform::SetColor(o.Color);
  platform::SetLineStyle(platform::kSolidLn, 0xFFFF, platform::kNormWidth);
  platform::SetWriteMode(platform::kCopyPut);
  const bool drawing = platform::GraphActive();
  const bool done = SampleCurve(
      o, plan, [&scale] { return scale.poll && scale.poll() == ui::kCharEsc; },
      [drawing](const Segment& s) {
        if (drawing) platform::Line(ScreenX(s.x0), ScreenY(s.y0), ScreenX(s.x1), ScreenY(s.y1));
      });
  platform::RestoreDrawState(saved);
  if (done) o.Plotted = true;
}

Extent ComputeExtent(const GraphObject& o, int N) {
  Extent e{kNoExtent, -kNoExtent, kNoExtent, -kNoExtent};
  const Real a = o.DomainMin(), b = o.DomainMax();
  const Real step = (b - a) / (N > 0 ? N : 1);
  if (!(step > 0)) return e;
  for (Real x = a; x <= b;) {
    const Real px = o.PointX(x), py = o.PointY(x);
    if (Defined(px)) {
      e.MinX = ui::MinOf(e.MinX, px);
      e.MaxX = ui::MaxOf(e.MaxX, px);
    }
    if (Defined(py)) {
      e.MinY = ui::MinOf(e.MinY, py);
      e.MaxY = ui::MaxOf(e.MaxY, py);
    }
    const Real next = x + step;
    if (!(next > x)) break;
    x = next;
  }
  return e;
}

}  // namespace objects
