#include "analysis/arc_length.h"

#include <cmath>

#include "analysis/command_util.h"
#include "analysis/integrate.h"
#include "formula/evaluator.h"
#include "formula/format_number.h"
#include "objects/kinds.h"
#include "objects/slots.h"
#include "platform/graphics.h"
#include "ui/calculator.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace analysis {
namespace {

using M = ui::MsgId;

bool HasArc(const objects::GraphObject& o) {
  const int k = o.KindCode();
  return k < objects::kKindSample || k == objects::kKindTable;
}

bool DefinedPoint(Real x, Real y) {
  return !Undefined(x) && !Undefined(y);
}

// "-" and the value, or "+" and the magnitude of a negative one.
std::string Shifted(Real v) {
  return v >= 0 ? "-" + formula::FormatNumber(v) : "+" + formula::FormatNumber(-v);
}

}  // namespace

ArcHighlight PlanHighlight(Real a, Real b, const objects::GraphObject& o, const objects::Window& w,
                           int steps) {
  ArcHighlight h;
  const bool explicit_function = o.KindCode() == objects::kKindExplicit;
  if (b < o.DomainMin() || a > o.DomainMax()) return h;
  if (explicit_function && (b < w.MinX || a > w.MaxX)) return h;
  a = ui::MaxOf(a, o.DomainMin());
  b = ui::MinOf(b, o.DomainMax());
  if (explicit_function) {
    a = ui::MaxOf(a, w.MinX);
    b = ui::MinOf(b, w.MaxX);
  }
  if (steps < 1) steps = 1;
  h.empty = false;
  Real px = o.PointX(a), py = o.PointY(a);
  h.start_x = px;
  h.start_y = py;
  h.start_circle = DefinedPoint(px, py);
  for (int k = 1; k <= steps; ++k) {
    const Real t = k == steps ? b : GridPoint(a, b, k, steps);
    const Real x = o.PointX(t), y = o.PointY(t);
    // A chord with an undefined end would run to the edge of the screen.
    if (DefinedPoint(px, py) && DefinedPoint(x, y)) h.chords.push_back({px, py, x, y, false});
    px = x;
    py = y;
  }
  h.end_x = px;
  h.end_y = py;
  h.end_circle = DefinedPoint(px, py);
  return h;
}

void HighlightArc(Real a, Real b, const objects::GraphObject& o) {
  objects::ScaleState& scale = objects::Scale();
  objects::SetGraphViewPort();
  const ArcHighlight h = PlanHighlight(a, b, o, scale.window, scale.PlotPoints / 4);
  if (h.empty || !platform::GraphActive()) return;
  const platform::DrawState saved = platform::SaveDrawState();
  platform::SetColor(15);
  platform::SetWriteMode(platform::kCopyPut);
  platform::SetLineStyle(platform::kSolidLn, 0xFFFF, platform::kNormWidth);
  const objects::PixelMapper map(scale.window, scale.W, scale.H);
  if (h.start_circle) platform::Circle(map.X(h.start_x), map.Y(h.start_y), 3);
  for (const objects::Segment& s : h.chords)
    platform::Line(map.X(s.x0), map.Y(s.y0), map.X(s.x1), map.Y(s.y1));
  if (h.end_circle) platform::Circle(map.X(h.end_x), map.Y(h.end_y), 3);
  platform::RestoreDrawState(saved);
}

void ArcLengthCommand() {
  const std::vector<objects::GraphObject*> marked = MarkedObjects();
  if (marked.empty()) return;
  Real a = marked.front()->DomainMin(), b = marked.back()->DomainMax();
  if (!AskLimits(ui::Msg(M::kArcLimitsTitle), a, b)) return;
  if (!(a < b)) {
    ui::MessageBox(ui::Msg(M::kBadLimits), "");
    return;
  }
  ui::ShowHint(ui::Msg(M::kCounting));
  objects::SetGraphViewPort();
  Real total = 0;
  for (const objects::GraphObject* o : marked) {
    if (!HasArc(*o)) continue;
    if (o->Plotted) HighlightArc(a, b, *o);
    const Real L = ArcLength(a, b, *o, [] { return StopRequested(); });
    if (Undefined(L)) {
      ui::MessageBox(ui::Msg(M::kInvalidValue), "");
      return;
    }
    total += L;
  }
  if (Undefined(total)) {
    ui::MessageBox(ui::Msg(M::kInvalidValue), "");
    return;
  }
  ui::ShowResultBox(440, 14 * ui::CellHeight(), a, b, total, ui::Msg(M::kArcResultTitle),
                    ui::Msg(M::kResultLetterL));
}

std::string DistanceFormulaText(Real x0, Real y0) {
  return "Sqrt((y" + Shifted(y0) + ")^2+(x" + Shifted(x0) + ")^2)";
}

std::string DistanceReadout(const formula::FormulaCode& distance, Real x, Real y) {
  return std::string(ui::Msg(M::kDistanceLabel)) +
         formula::FormatNumber(formula::EvaluateFormula(x, y, distance));
}

}  // namespace analysis
