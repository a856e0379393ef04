/*
 * Turns the part of [a, b] that is both in an object's domain and in the window into pixel
 * strokes, then draws them as lines or as elliptical cross-sections, depending on the kind.
 * HatchIntegralRegion drives this: it selects the graph viewport, has all strokes computed first,
 * and sets the pen that the plain strokes rely on.
 */
#include "analysis/hatch.h"

#include <cmath>
#include <cstdlib>

#include "objects/integrate.h"
#include "objects/pointing.h"
#include "platform/graphics.h"
#include "ui/look.h"

namespace analysis {
namespace {

int Clip(int radius) {
  return radius > kMaxStrokeRadius ? kMaxStrokeRadius : radius;
}

}  // namespace

std::vector<HatchStroke> HatchStrokes(Real a, Real b, const objects::GraphObject& o,
                                      const objects::Window& w, int W, int H) {
  std::vector<HatchStroke> out;
  if (b < o.DomainMin() || a > o.DomainMax()) return out;
  if (b < w.MinX || a > w.MaxX) return out;
  a = a > o.DomainMin() ? a : o.DomainMin();
  b = b < o.DomainMax() ? b : o.DomainMax();
  const Real xa = a > w.MinX ? a : w.MinX;
  const Real xb = b < w.MaxX ? b : w.MaxX;
  const int end = objects::ScreenX(w, W, xb);
  const int c0 = objects::ScreenX(w, W, 0), r0 = objects::ScreenY(w, H, 0);
  // The end column is excluded: a start at column 10 and an end at 20 give strokes at 12 and 16
  // only.
  for (int column = objects::ScreenX(w, W, xa) + 2; column < end; column += 4) {
    const Real x = objects::WorldX(w, W, column);
    const Real X = o.PointX(x);
    const Real Y = o.PointY(X);
    // A NaN also fails this comparison, so such a column gets no stroke.
    if (std::fabs(Y) < formula::UndefinedValue)
      out.push_back({column, objects::ScreenY(w, H, Y), c0, r0});
  }
  return out;
}

StrokeEllipse StrokeEllipseOf(const HatchStroke& s, int kind) {
  const int dr = std::abs(s.r - s.r0), dc = std::abs(s.c - s.c0);
  // Division comes before clipping: a dr of 60 gives radii 15 and 60, but 60000 gives 15000 and
  // 16383, so the 1:4 ratio is lost for far points.
  if (kind == objects::kVolumeOx) return {s.c, s.r0, Clip(dr / 4), Clip(dr)};
  if (kind == objects::kVolumeOy) return {s.c0, s.r, Clip(dc), Clip(dc / 6)};
  return {};
}

void DrawHatchStroke(int c, int r, int c0, int r0, int kind) {
  const HatchStroke s{c, r, c0, r0};
  const ui::ColourRoles& colours = ui::Colours();
  switch (kind) {
    case objects::kPlainIntegral:
      platform::Line(c, r, c, r0);
      return;
    case objects::kVolumeOx: {
      const platform::ScopedDrawState keep;  // the next stroke in the hatching colour again
      const StrokeEllipse e = StrokeEllipseOf(s, kind);
      // The two arcs share their end angles, 110 and 300, and together close the ellipse; the
      // second passes through 0.
      platform::SetColor(colours.FrontArc);
      platform::Ellipse(e.x, e.y, 110, 300, e.rx, e.ry);
      platform::SetColor(colours.BackArc);
      platform::Ellipse(e.x, e.y, 300, 110, e.rx, e.ry);
      return;
    }
    case objects::kVolumeOy: {
      const platform::ScopedDrawState keep;
      const StrokeEllipse e = StrokeEllipseOf(s, kind);
      platform::SetColor(colours.FrontArc);
      platform::Ellipse(e.x, e.y, 120, 360, e.rx, e.ry);
      platform::SetColor(colours.BackArc);
      platform::Ellipse(e.x, e.y, 0, 120, e.rx, e.ry);
      return;
    }
    default:
      return;
  }
}

void HatchIntegralRegion(Real a, Real b, int kind, const objects::GraphObject& o) {
  objects::ScaleState& scale = objects::Scale();
  objects::SetGraphViewPort();
  const std::vector<HatchStroke> strokes = HatchStrokes(a, b, o, scale.window, scale.W, scale.H);
  if (strokes.empty() || !platform::GraphActive()) return;
  const platform::ScopedDrawState saved;
  // With exclusive-or, hatching the same plain region again erases it.
  platform::SetSolidPen(ui::Colours().Marking, platform::kXorPut);
  for (const HatchStroke& s : strokes) DrawHatchStroke(s.c, s.r, s.c0, s.r0, kind);
}

}  // namespace analysis
