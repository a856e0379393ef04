#include "objects/plot_curve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "formula/evaluator.h"
#include "formula/grid_point.h"
#include "objects/plot_sampling.h"
#include "objects/slots.h"
#include "platform/graphics.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/progress.h"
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
  p.budget = kWalkBudget;
  return p;
}

bool Joinable(Real x0, Real y0, Real x1, Real y1, Real height) {
  return sampling::Joinable(x0, y0, x1, y1, height);
}

namespace {

// The sampler's callback form for a sink of whole segments.
auto ToSegments(const SegmentSink& emit) {
  return [&emit](Real x0, Real y0, Real x1, Real y1, bool continues) {
    emit(Segment{x0, y0, x1, y1, continues});
  };
}

}  // namespace

void RefineEdge(const GraphObject& o, Real t, Real h, Real x0, Real y0, Real height,
                const SegmentSink& emit) {
  sampling::RefineEdge(o, t, h, x0, y0, height, ToSegments(emit));
}

namespace {

// The sampling with the object's PointY, evaluated directly where it is a formula's value.
template <typename Stop, typename Emit, typename Progress>
WalkEnd Sample(const GraphObject& o, const CurvePlan& plan, Stop&& stop, Emit&& emit,
               Progress&& progress) {
  if (const FormulaCode* f = o.PointYFormula()) {
    return sampling::SampleCurve(
        o, plan, stop, emit, [f](const Real& t) { return formula::EvaluateFormula(t, 0, *f); },
        progress);
  }
  return sampling::SampleCurve(
      o, plan, stop, emit, [&o](const Real& t) { return o.PointY(t); }, progress);
}

}  // namespace

WalkEnd SampleCurve(const GraphObject& o, const CurvePlan& plan, const StopPoll& stop,
                    const SegmentSink& emit, const ProgressReport& progress) {
  return Sample(
      o, plan, [&stop] { return stop && stop(); }, ToSegments(emit),
      [&progress](double done, double total) {
        if (progress) progress(done, total);
      });
}

std::vector<Segment> SampleCurve(const GraphObject& o, const CurvePlan& plan, const StopPoll& stop,
                                 bool* completed, WalkEnd* end) {
  std::vector<Segment> out;
  const WalkEnd e = SampleCurve(o, plan, stop, [&out](const Segment& s) { out.push_back(s); });
  if (completed) *completed = e == WalkEnd::kComplete;
  if (end) *end = e;
  return out;
}

namespace {

// Draws the segments of one plot in its colour. Each segment is
// mapped to pixels as it comes and kept in a short queue; the queue is drawn
// before every look at the keyboard (the window then shows the curve so far)
// and at the end. A segment that continues the one before starts at the pixel
// that one ended on: each point is mapped once.
class CurvePainter {
 public:
  CurvePainter(const Window& w, int W, int H, int colour) : map_(w, W, H), colour_(colour) {}

  // The pixel of a new defined point of the walk; the one before is kept.
  // (xd and yd are x and y rounded to double.)
  [[gnu::always_inline]] void Point(const Real& x, const Real& y, double xd, double yd) {
    prev_x_ = cur_x_;
    prev_y_ = cur_y_;
    cur_x_ = map_.X(x, xd);
    cur_y_ = map_.Y(y, yd);
  }
  // The segment from the point before the last one to the last one.
  [[gnu::always_inline]] void Join(bool continues) {
    AddPixels(prev_x_, prev_y_, cur_x_, cur_y_, continues);
  }

  [[gnu::always_inline]] void Add(const Real& x0, const Real& y0, const Real& x1, const Real& y1,
                                  bool continues) {
    if (continues && have_last_) {
      AddPixels(0, 0, map_.X(x1), map_.Y(y1), true);
    } else {
      AddPixels(map_.X(x0), map_.Y(y0), map_.X(x1), map_.Y(y1), false);
    }
  }

  [[gnu::always_inline]] void AddPixels(int px0, int py0, int px, int py, bool continues) {
    if (continues && have_last_) {
      // A step that stays on the pixel the previous line ended on adds
      // nothing; one to a neighbouring pixel adds just that pixel (solid
      // lines in copy mode, so this is the line drawn).
      const int dx = px - last_x_, dy = py - last_y_;
      if (dx != 0 || dy != 0)
        queue_[count_++] = {last_x_, last_y_, px, py, dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1};
    } else {
      queue_[count_++] = {px0, py0, px, py, false};
    }
    last_x_ = px;
    last_y_ = py;
    have_last_ = true;
    if (count_ == kQueue) Flush();
  }

  void Flush() {
    platform::DrawStrokes({queue_.data(), count_}, colour_);
    count_ = 0;
  }

 private:
  static constexpr size_t kQueue = 64;

  PixelMapper map_;
  int colour_;
  std::array<platform::Stroke, kQueue> queue_;
  size_t count_ = 0;
  int last_x_ = 0, last_y_ = 0;
  int prev_x_ = 0, prev_y_ = 0, cur_x_ = 0, cur_y_ = 0;
  bool have_last_ = false;
};

// The walk of one plot and its drawing. (Apart from PlotCurve: an object
// with a destructor in the walk's frame, as the progress shown is, costs its
// loop a third of its speed.)
[[gnu::noinline]] WalkEnd WalkAndDraw(const GraphObject& o, const ProgressReport& progress) {
  ScaleState& scale = Scale();
  const CurvePlan plan = PlanCurve(o, scale.window, scale.PlotPoints);
  const platform::ScopedDrawState saved;
  platform::SetSolidPen(o.Color, platform::kCopyPut);
  const bool drawing = platform::GraphActive();
  CurvePainter painter(scale.window, scale.W, scale.H, o.Color);
  // The walk's points go to the painter as pixels, each mapped once.
  struct Add {
    CurvePainter& painter;
    bool drawing;
    [[gnu::always_inline]] void Point(const Real& x, const Real& y, double xd, double yd) {
      if (drawing) painter.Point(x, y, xd, yd);
    }
    [[gnu::always_inline]] void Join(bool continues) {
      if (drawing) painter.Join(continues);
    }
    void operator()(const Real& x0, const Real& y0, const Real& x1, const Real& y1,
                    bool continues) {
      if (drawing) painter.Add(x0, y0, x1, y1, continues);
    }
  } add{painter, drawing};
  // The keyboard is looked at every kPollSteps steps: keys and clicks reach
  // the program only when the input loop's poll lets the window's events in,
  // and that poll is where they are taken.
  int steps = 0;
  auto stop = [&] {
    if (++steps < kPollSteps) return false;
    steps = 0;
    painter.Flush();
    return scale.poll && scale.poll() == ui::kCharEsc;
  };
  const WalkEnd end = Sample(o, plan, stop, add, progress);
  painter.Flush();
  return end;
}

}  // namespace

void PlotCurve(GraphObject& o) {
  SetGraphViewPort();
  ui::ProgressHint hint(ui::ProgressUnit::kShare);
  const WalkEnd end =
      WalkAndDraw(o, [&hint](double done, double total) { hint.Report(done, total); });
  hint.Finish();
  if (end == WalkEnd::kStopped) return;
  o.Plotted = true;
  RefreshSelection();  // the menus ask which objects are plotted
  if (end == WalkEnd::kCutShort) ui::PostHintNotice(ui::Msg(ui::MsgId::kPlotCutShort));
}

Extent ComputeExtent(const GraphObject& o, int N) {
  Extent e{kNoExtent, -kNoExtent, kNoExtent, -kNoExtent};
  const Real a = o.DomainMin(), b = o.DomainMax();
  if (!(a < b)) return e;
  const int n = N > 0 ? N : 1;
  // The grid's points a few dozen at a time, each batch asked of the object at once.
  constexpr int kBatch = 64;
  std::array<Real, kBatch> t, x, y;
  for (int64_t k0 = 0; k0 <= n; k0 += kBatch) {
    const size_t count = static_cast<size_t>(std::min<int64_t>(kBatch, int64_t{n} + 1 - k0));
    for (size_t i = 0; i < count; ++i) t[i] = formula::GridPoint(a, b, int(k0) + int(i), n);
    o.PointsXY({t.data(), count}, {x.data(), count}, {y.data(), count});
    for (size_t i = 0; i < count; ++i) {
      if (Defined(x[i])) {
        e.MinX = ui::MinOf(e.MinX, x[i]);
        e.MaxX = ui::MaxOf(e.MaxX, x[i]);
      }
      if (Defined(y[i])) {
        e.MinY = ui::MinOf(e.MinY, y[i]);
        e.MaxY = ui::MaxOf(e.MaxY, y[i]);
      }
    }
  }
  return e;
}

}  // namespace objects
