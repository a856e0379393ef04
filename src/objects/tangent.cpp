/*
 * Studies the slope of a plotted explicit function at one point. TangentCommand checks the current
 * slot and asks for x0; TangentDialog then loops over a menu, drawing either a secant through a
 * second point or the tangent, and shows the quotient or derivative in a window. Segments are
 * worked out in world units and turned into pixels only when drawn. Reference lines are drawn
 * exclusive-or, so the dialog has to remember the previous secant point to erase them, while
 * secants and tangents are painted over the picture and stay.
 */
#include "objects/tangent.h"

#include <cmath>
#include <string>

#include "formula/evaluator.h"
#include "formula/format_number.h"
#include "objects/kinds.h"
#include "objects/scale.h"
#include "objects/slots.h"
#include "platform/graphics.h"
#include "ui/formula_window.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace objects {
namespace {

using M = ui::MsgId;

constexpr int kHelpTangent = 13;

// Undefined values are numbers of huge magnitude, so the size is tested whatever the sign. NaN
// fails the comparison too and counts as undefined.
bool Defined(Real v) {
  return std::fabs(v) < formula::UndefinedValue;
}

std::string Text(M id) {
  return std::string(ui::Msg(id));
}

// The line of slope k through (x0, y0): with k = 2 and the point (1, 3), x = 4 gives 8 + 3 - 2 =
// 9.
Real LineAt(Real k, Real x, Real x0, Real y0) {
  return k * x + y0 - k * x0;
}

void DrawWorldSegment(const Segment& s) {
  platform::Line(ScreenX(s.x0), ScreenY(s.y0), ScreenX(s.x1), ScreenY(s.y1));
}

// The lines of one point to the axes, and its labels.
void ProjectPoint(Real x, Real y, std::string_view labelX, std::string_view labelY) {
  const int sx = ScreenX(x), sy = ScreenY(y), ax = ScreenX(0), ay = ScreenY(0);
  platform::Line(sx, sy, sx, ay);
  platform::Line(sx, sy, ax, sy);
  platform::OutTextXY(ax + 3, sy - 15, labelY);
  platform::OutTextXY(sx + 3, ay - 15, labelX);
}

// A result window of the dialog, rows bottom_row - 11 high; waits and closes.
void ShowLines(M title, int bottom_row, std::initializer_list<std::string> lines) {
  const int h = ui::CellHeight();
  ui::ShowTextWindow(400, 11 * h, 600, bottom_row * h, ui::Msg(title), lines);
}

// Draws world segments in a colour over the graph.
template <size_t N>
void DrawLines(const std::array<Segment, N>& segments, int colour) {
  SetGraphViewPort();
  const platform::ScopedDrawState saved;
  platform::SetSolidPen(colour, platform::kCopyPut);
  for (const Segment& s : segments) DrawWorldSegment(s);
}

}  // namespace

std::array<Segment, 3> SecantSegments(Real lo, Real hi, Real x0, Real y0, Real x1, Real k) {
  // Sorted because dx may be negative: x0 = 2 and x1 = 1.5 give the pieces lo..1.5, 1.5..2 and
  // 2..hi.
  const Real left = ui::MinOf(x0, x1), right = ui::MaxOf(x0, x1);
  auto at = [&](Real x) { return LineAt(k, x, x0, y0); };
  return {Segment{lo, at(lo), left, at(left), false},
          Segment{left, at(left), right, at(right), true},
          Segment{right, at(right), hi, at(hi), true}};
}

std::array<Segment, 2> TangentSegments(Real lo, Real hi, Real x0, Real y0, Real k) {
  return {Segment{lo, LineAt(k, lo, x0, y0), x0, y0, false},
          Segment{hi, LineAt(k, hi, x0, y0), x0, y0, false}};
}

void DrawReferenceLines(Real x, Real y, Real px, Real py, std::string_view labelX,
                        std::string_view labelY, std::string_view prevLabelX,
                        std::string_view prevLabelY) {
  SetGraphViewPort();
  if (!platform::GraphActive()) return;
  const platform::ScopedDrawState saved;
  platform::SetSolidPen(ui::Colours().Marking, platform::kXorPut);
  platform::SetTextStyle(platform::kSmallFont, platform::kHorizDir, 5);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  // UndefinedValue marks that there is no previous point yet, so the dialog's first call draws one
  // point only.
  if (px < formula::UndefinedValue && py < formula::UndefinedValue)
    ProjectPoint(px, py, prevLabelX, prevLabelY);
  ProjectPoint(x, y, labelX, labelY);
}

void TangentCommand() {
  const GraphObject* o = CurrentSlotObject();
  // An empty slot or another kind ends the command silently; only an explicit function not yet
  // plotted gets a message.
  if (!o || o->KindCode() != kKindExplicit) return;
  if (!o->Plotted) {
    ui::MessageBox(ui::Msg(M::kTangentNoGraph), "");
    return;
  }
  Real x = 0;
  bool ok = false;
  ui::OpenFormulaWindow(' ', ui::Msg(M::kTangentPointTitle));
  ui::InputNumber(ui::Msg(M::kTangentLabelX), x, ok);
  ui::CloseWindow();
  if (ok) TangentDialog(x, *o);
}

void TangentDialog(Real x0, const GraphObject& o) {
  const ui::ScopedInputSettings outer;
  const Real y0 = o.PointY(x0);
  if (!Defined(y0)) {
    ui::MessageBox(ui::Msg(M::kTangentUndefinedAtPoint), "");
    return;
  }
  const Window& w = Scale().window;
  // The part of the function in view: a window of -5..5 and a domain of 0..10 give 0..5.
  const Real lo = ui::MaxOf(w.MinX, o.DomainMin()), hi = ui::MinOf(w.MaxX, o.DomainMax());
  // Written as a negation so that an empty interval or a NaN bound is refused as well; x0 on
  // either end is refused too.
  if (!(lo < x0 && x0 < hi)) {
    ui::MessageBox(ui::Msg(M::kTangentOutside), "");
    return;
  }
  const std::string secantX = Text(M::kTangentRefSecantX), secantY = Text(M::kTangentRefSecantY);
  Real dx = 0.1L;
  Real px = formula::UndefinedValue, py = formula::UndefinedValue;
  DrawReferenceLines(x0, y0, px, py, ui::Msg(M::kTangentRefX), ui::Msg(M::kTangentRefY), secantX,
                     secantY);

  std::array<ui::MenuItem, 3> items;
  items[0].text = Text(M::kTangentMenuIncrement);
  items[1].text = Text(M::kTangentMenuTangent);
  items[2].text = Text(M::kTangentMenuExit);
  const int h = ui::CellHeight();
  for (;;) {
    int row = 0;
    ui::ShowHint(ui::Msg(M::kMenuHintPullDown));
    ui::SetHelpContext(kHelpTangent);
    const uint8_t key = ui::PopupMenu(420, 10 * h, 136, 2, items.data(), row);
    if (key == ui::kCharEsc || row == 2) return;
    if (row == 0) {
      // The increment: cancelling the prompt keeps the last one.
      bool ok = false;
      ui::OpenFormulaWindow(' ', ui::Msg(M::kTangentIncrementTitle));
      ui::InputNumber(ui::Msg(M::kTangentLabelDx), dx, ok);
      ui::CloseWindow();
      ui::SetHelpContext(kHelpTangent);
      // Zero would make the quotient below divide by zero.
      if (dx == 0) {
        ui::MessageBox(ui::Msg(M::kTangentTooSmall), "");
        continue;
      }
      const Real x1 = x0 + dx, y1 = o.PointY(x1);
      // Leaves before anything is drawn, so px and py still describe the lines on the screen.
      if (!Defined(y1)) {
        ui::MessageBox(ui::Msg(M::kTangentUndefinedAtSecant), "");
        continue;
      }
      // Exclusive-or: the lines of the previous secant point go away.
      DrawReferenceLines(x1, y1, px, py, secantX, secantY, secantX, secantY);
      // For y = x * x, x0 = 1 and dx = 0.1: y1 = 1.21 and k = 0.21 / 0.1 = 2.1.
      const Real k = (y1 - y0) / dx;
      DrawLines(SecantSegments(lo, hi, x0, y0, x1, k), 14);
      ShowLines(M::kTangentQuotientTitle, 18,
                {Text(M::kTangentLineX) + formula::FormatNumber(x0),
                 Text(M::kTangentLineDx) + formula::FormatNumber(dx),
                 Text(M::kTangentLineDy) + formula::FormatNumber(y1 - y0),
                 Text(M::kTangentLineQuotient) + formula::FormatNumber(k)});
      // Kept only after the drawing: the next DrawReferenceLines must repeat exactly this point to
      // erase it.
      px = x1;
      py = y1;
    } else {
      // The tangent leaves px and py alone, so the secant point's lines stay and can still be
      // erased later.
      const Real k = formula::FormulaDerivative(x0, o.Formula);
      if (!Defined(k)) {
        ui::MessageBox(ui::Msg(M::kTangentNoDerivative), "");
        continue;
      }
      DrawLines(TangentSegments(lo, hi, x0, y0, k), 2);
      ShowLines(M::kTangentDerivativeTitle, 15,
                {Text(M::kTangentLineDerivative) + formula::FormatNumber(k)});
    }
  }
}

}  // namespace objects
