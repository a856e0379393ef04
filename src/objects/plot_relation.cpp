#include "objects/plot_relation.h"

#include <cmath>
#include <cstdlib>

#include "formula/evaluator.h"
#include "objects/slots.h"
#include "platform/graphics.h"
#include "ui/input.h"

namespace objects {

RelationPlan PlanRelation(const RelationDomain& d, const Window& w, int W, int H, int N) {
  RelationPlan p;
  p.m = N < 100 ? 2 : 1;
  p.xa = w.MinX > d.MinX ? w.MinX : d.MinX;
  p.xb = w.MaxX < d.MaxX ? w.MaxX : d.MaxX;
  p.ya = w.MinY > d.MinY ? w.MinY : d.MinY;
  p.yb = w.MaxY < d.MaxY ? w.MaxY : d.MaxY;
  if (!(p.xa <= p.xb) || !(p.ya <= p.yb)) return p;  // outside the window (or no values)
  const int columns = std::abs(ScreenX(w, W, p.xb) - ScreenX(w, W, p.xa));
  const int rows = std::abs(ScreenY(w, H, p.yb) - ScreenY(w, H, p.ya));
  if (columns == 0 || rows == 0) return p;  // narrower than a pixel, within one pixel
  p.dx = (p.xb - p.xa) / columns;
  p.dy = (p.yb - p.ya) / rows;
  p.empty = !(p.dx > 0 && p.dy > 0 && std::isfinite(p.dx) && std::isfinite(p.dy));
  return p;
}

namespace {

// formula::SignClass, inlined into the row loop: 2 from UndefinedValue up,
// else the sign (a large negative value is -1).
inline int8_t SignOf(Real v) {
  if (v >= formula::UndefinedValue) return 2;
  return static_cast<int8_t>((v > 0) - (v < 0));
}

}  // namespace

// The one place the scan's evaluations go through.
void RelationCornerSigns(const FormulaCode& g, std::span<const Real> xs, Real y,
                         std::span<int8_t> signs) {
  for (size_t i = 0; i < xs.size(); ++i) signs[i] = SignOf(formula::EvaluateFormula(xs[i], y, g));
}

namespace {

// The corners of a row of cells: from `from` in steps of `step` while they do
// not pass `to` (the cells' left corners), then one step more (the right
// corner of the last cell). At least one cell.
void Corners(Real from, Real to, Real step, std::vector<Real>& out) {
  out.clear();
  Real x = from;
  for (;;) {
    out.push_back(x);
    const Real next = x + step;
    if (!(next > x) || !(next <= to)) {
      out.push_back(next);
      return;
    }
    x = next;
  }
}

// The scan with its three calls known to the compiler where they can be
// (the plot's own), or through FunctionRef (everyone else's).
template <typename Signs, typename Stop, typename Mark>
class Scan {
 public:
  Scan(const RelationPlan& p, const Window& w, int W, int H, Signs& signs, Stop& stop, Mark& mark)
      : p_(p), map_(w, W, H), signs_(signs), stop_(stop), mark_(mark) {}

  bool Run() {
    const Real DX = 10 * p_.dx, DY = 10 * p_.dy;
    Corners(p_.xa, p_.xb, DX, xs_);
    // The rows of stored signs are as long as the row of corners just
    // computed: rounding of the sums can give a column more than W / 10.
    const size_t cells = xs_.size() - 1;
    top_.assign(xs_.size(), 0);
    bottom_.assign(xs_.size(), 0);
    bool first = true;
    for (Real y = p_.yb; y >= p_.ya;) {
      const Real below = y - DY;
      if (first) signs_(xs_, y, top_);
      signs_(xs_, below, bottom_);
      first = false;
      for (size_t j = 0; j < cells; ++j) {
        const int8_t a = top_[j], b = top_[j + 1], c = bottom_[j], d = bottom_[j + 1];
        if (!(a == b && b == c && c == d) && !Fine(xs_[j], xs_[j + 1], y, below)) return false;
        if (stop_()) return false;
      }
      top_.swap(bottom_);
      if (!(below < y)) break;  // the step vanished against y
      y = below;
    }
    return true;
  }

 private:
  // The fine scan of the cell from (x, y) to (right, below): rows yy from y
  // down while yy >= below, columns xx from x while xx <= right.
  bool Fine(Real x, Real right, Real y, Real below) {
    const Real fx = p_.m * p_.dx, fy = p_.m * p_.dy;
    const int shift = p_.m == 2 ? 1 : 0;
    Corners(x, right, fx, fine_xs_);
    const size_t cells = fine_xs_.size() - 1;
    // Fine cells from this one on start beyond the domain's right end.
    size_t inside = 0;
    while (inside < cells && fine_xs_[inside] <= p_.xb) ++inside;
    fine_top_.assign(fine_xs_.size(), 0);
    fine_bottom_.assign(fine_xs_.size(), 0);
    bool first = true;
    for (Real yy = y; yy >= below;) {
      const Real next = yy - fy;
      if (first) signs_(fine_xs_, yy, fine_top_);
      signs_(fine_xs_, next, fine_bottom_);
      first = false;
      const size_t marking = yy >= p_.ya ? inside : 0;
      for (size_t k = 0; k < cells; ++k) {
        const int8_t a = fine_top_[k], b = fine_top_[k + 1], c = fine_bottom_[k];
        if ((a != b || b != c) && a != 2 && b != 2 && c != 2 && k < marking)
          mark_(map_.X(fine_xs_[k]) + shift, map_.Y(yy) + shift);
        if (stop_()) return false;
      }
      fine_top_.swap(fine_bottom_);
      if (!(next < yy)) break;  // the step vanished against yy
      yy = next;
    }
    return true;
  }

  const RelationPlan& p_;
  PixelMapper map_;
  Signs& signs_;
  Stop& stop_;
  Mark& mark_;
  std::vector<Real> xs_, fine_xs_;
  std::vector<int8_t> top_, bottom_, fine_top_, fine_bottom_;
};

}  // namespace

bool ScanRelation(const RelationPlan& plan, const Window& w, int W, int H, const CornerSigns& signs,
                  const StopPoll& stop, const PixelSink& mark) {
  if (plan.empty) return true;
  auto ask = [&stop] { return stop && stop(); };
  return Scan(plan, w, W, H, signs, ask, mark).Run();
}

std::vector<RelationPixel> RelationPixels(const FormulaCode& g, const RelationDomain& d,
                                          const Window& w, int W, int H, int N,
                                          const StopPoll& stop, bool* completed) {
  std::vector<RelationPixel> out;
  const RelationPlan plan = PlanRelation(d, w, W, H, N);
  auto signs = [&g](std::span<const Real> xs, Real y, std::span<int8_t> s) {
    RelationCornerSigns(g, xs, y, s);
  };
  auto mark = [&out](int x, int y) { out.push_back({x, y}); };
  const bool done = ScanRelation(plan, w, W, H, signs, stop, mark);
  if (completed) *completed = done;
  return out;
}

void PlotRelation(GraphObject& o, const RelationDomain& d) {
  ScaleState& scale = Scale();
  SetGraphViewPort();
  const RelationPlan plan = PlanRelation(d, scale.window, scale.W, scale.H, scale.PlotPoints);
  const bool drawing = platform::GraphActive();
  const int colour = o.Color;
  const FormulaCode& g = o.Formula;
  auto signs = [&g](std::span<const Real> xs, Real y, std::span<int8_t> s) {
    RelationCornerSigns(g, xs, y, s);
  };
  auto mark = [drawing, colour](int x, int y) {
    if (drawing) platform::PutPixel(x, y, colour);
  };
  // The keyboard is looked at every kPollCells cells: a look costs about as
  // much as the evaluation of a fine cell's corner.
  int cells = 0;
  auto stop = [&scale, &cells] {
    if (++cells < kPollCells) return false;
    cells = 0;
    return scale.poll && scale.poll() == ui::kCharEsc;
  };
  const bool done =
      plan.empty || Scan(plan, scale.window, scale.W, scale.H, signs, stop, mark).Run();
  if (done) {
    o.Plotted = true;
    RefreshSelection();  // the menus ask which objects are plotted
  }
}

}  // namespace objects
