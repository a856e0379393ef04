/*
 * Adds up the lengths of the marked curves between two limits, and lets the user read distances
 * from a fixed point off the graph. The arc command takes the marked objects in turn:
 * PlanHighlight works out chords in world coordinates, HighlightArc turns them into pixels, and
 * the passes of each measurement are kept for the method window. The distance command makes a
 * relation from DistanceFormulaText, holds it in a slot while the graph cursor runs, and deletes
 * it at the end. Both rely on the shared scale and set the graph viewport before they draw.
 */
#include "analysis/arc_length.h"

#include <array>
#include <cmath>
#include <memory>

#include "analysis/command_util.h"
#include "analysis/method_lines.h"
#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/format_number.h"
#include "formula/text.h"
#include "objects/graph_cursor.h"
#include "objects/integrate.h"
#include "objects/kinds.h"
#include "objects/object_commands.h"
#include "objects/pointing.h"
#include "objects/relation.h"
#include "objects/slots.h"
#include "platform/graphics.h"
#include "ui/calculator.h"
#include "ui/help_context.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/progress.h"
#include "ui/windows.h"

namespace analysis {
namespace {

using M = ui::MsgId;

// Depends on the order of the kind codes: whatever is numbered below kKindSample counts as a
// curve, and the table is added by name. ArcLengthCommand passes over other marked objects without
// a message.
bool HasArc(const objects::GraphObject& o) {
  const int k = o.KindCode();
  return k < objects::kKindSample || k == objects::kKindTable;
}

bool DefinedPoint(Real x, Real y) {
  return !Undefined(x) && !Undefined(y);
}

// "-" and the value, or "+" and the magnitude of a negative one.
std::string Shifted(Real v) {
  // Turning the sign round keeps two signs from meeting in the formula: 2 is appended as a
  // subtraction, -1 as an addition of 1. Zero takes the minus branch.
  return v >= 0 ? "-" + formula::FormatNumber(v) : "+" + formula::FormatNumber(-v);
}

// The fixed point of the distance, from the screen (the cursor from the top
// left corner until Enter or a click) or typed; false on Esc.
bool AskDistancePoint(Real& x0, Real& y0) {
  std::array<ui::MenuItem, 2> items;
  items[0].text = ui::Msg(M::kPointFromScreen);
  items[1].text = ui::Msg(M::kPointFromKeyboard);
  int choice = 0;
  ui::SetHelpContext(ui::kHelpDistance);
  if (ui::PopupMenu(150, 7 * ui::CellHeight(), 216, 1, items.data(), choice) == ui::kCharEsc)
    return false;
  // Both start at 0, which is also what the keyboard prompt is handed as its starting values.
  x0 = y0 = 0;
  if (choice == 0) {
    ui::ShowHint(ui::Msg(M::kPickPointHint));
    objects::SetGraphViewPort();
    int column = 5, row = 5;
    if (!objects::PickPoint(column, row, ui::kHelpGraphCursor)) return false;
    const objects::WorldPoint p = objects::PixelToWorld(column, row);
    x0 = p.x;
    y0 = p.y;
    return true;
  }
  return ui::AskNumbers(ui::Msg(M::kPointCoordinatesTitle),
                        {{M::kLabelPointX, &x0}, {M::kLabelPointY, &y0}});
}

// An interval end with its value: the number's text as its formula.
void SetEnd(formula::ValuedFormula& end, Real v) {
  formula::CompileText(formula::FormatNumber(v), end.formula);
  end.value = v;
}

// The relation sqrt((y - y0)^2 + (x - x0)^2) over [x0 - 5, x0 + 5] x
// [y0 - 5, y0 + 5]; nullptr when the text does not compile.
std::unique_ptr<objects::GraphObject> MakeDistanceObject(Real x0, Real y0, uint8_t colour) {
  formula::FormulaCode g, start, end;
  if (!formula::CompileText(formula::UpperCaseFormula(DistanceFormulaText(x0, y0)), g))
    return nullptr;
  // The constructor takes the x ends as formulas, so they are compiled here first; SetEnd below
  // gives them again together with their numbers.
  formula::CompileText(formula::FormatNumber(x0 - 5), start);
  formula::CompileText(formula::FormatNumber(x0 + 5), end);
  auto o = std::make_unique<objects::Relation>(g, start, end, colour);
  // The ends keep the exact values; their texts are what the panel shows.
  SetEnd(o->DomainMinExpr, x0 - 5);
  SetEnd(o->DomainMaxExpr, x0 + 5);
  SetEnd(o->DomainMinYExpr, y0 - 5);
  SetEnd(o->DomainMaxYExpr, y0 + 5);
  o->Recompute();
  o->Marked = true;
  return o;
}

// The cross that marks a point: a horizontal and a vertical line of 7
// pixels, XOR, colour 15 (graph viewport).
void DrawCross(int column, int row) {
  // Under XOR the centre pixel is crossed by both lines and so keeps its old colour. Drawing the
  // same cross a second time restores what was under it, which is how DistanceCommand removes one.
  platform::Line(column - 3, row, column + 3, row);
  platform::Line(column, row - 3, column, row + 3);
}

}  // namespace

// Walks the parameter from a to b and joins neighbouring points. Limits 0 and 10 on a domain of
// 2..6 become 2 and 6; with 4 steps, k = 1..3 take grid points and k = 4 takes b itself.
ArcHighlight PlanHighlight(Real a, Real b, const objects::GraphObject& o, const objects::Window& w,
                           int steps) {
  ArcHighlight h;
  const bool explicit_function = o.KindCode() == objects::kKindExplicit;
  if (b < o.DomainMin() || a > o.DomainMax()) return h;
  // Only for an explicit function is the parameter the x of the window; an angle or a curve
  // parameter cannot be compared with MinX and MaxX.
  if (explicit_function && (b < w.MinX || a > w.MaxX)) return h;
  a = ui::MaxOf(a, o.DomainMin());
  b = ui::MinOf(b, o.DomainMax());
  if (explicit_function) {
    a = ui::MaxOf(a, w.MinX);
    b = ui::MinOf(b, w.MaxX);
  }
  // HighlightArc divides whole numbers, so 3 plot points would give 0 steps. The loop must run at
  // least once, or the end circle would sit on the start.
  if (steps < 1) steps = 1;
  h.empty = false;
  Real px = o.PointX(a), py = o.PointY(a);
  h.start_x = px;
  h.start_y = py;
  h.start_circle = DefinedPoint(px, py);
  for (int k = 1; k <= steps; ++k) {
    // The last step uses b itself, so that rounding in the grid cannot move the end of the arc.
    const Real t = k == steps ? b : objects::GridPoint(a, b, k, steps);
    const Real x = o.PointX(t), y = o.PointY(t);
    // A chord with an undefined end would run to the edge of the screen.
    if (DefinedPoint(px, py) && DefinedPoint(x, y)) h.chords.push_back({px, py, x, y, false});
    // The point moves on even when it is undefined, so a gap drops both chords that touch it: of
    // defined, undefined, defined, defined only the last pair is joined.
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
  const platform::ScopedDrawState saved;
  platform::SetSolidPen(15, platform::kCopyPut);
  const objects::PixelMapper map(scale.window, scale.W, scale.H);
  if (h.start_circle) platform::Circle(map.X(h.start_x), map.Y(h.start_y), 3);
  for (const objects::Segment& s : h.chords)
    platform::Line(map.X(s.x0), map.Y(s.y0), map.X(s.x1), map.Y(s.y1));
  if (h.end_circle) platform::Circle(map.X(h.end_x), map.Y(h.end_y), 3);
}

void ArcLengthCommand() {
  const std::vector<objects::GraphObject*> marked = MarkedObjects();
  if (marked.empty()) return;
  // The proposed limits come from the first and the last marked object, not from the widest range:
  // domains 0..4 and -2..3 propose 0 and 3.
  Real a = marked.front()->DomainMin(), b = marked.back()->DomainMax();
  if (!AskLimits(ui::Msg(M::kArcLimitsTitle), a, b)) return;
  // Equal limits are refused as well as reversed ones.
  if (!(a < b)) {
    ui::MessageBox(ui::Msg(M::kBadLimits), "");
    return;
  }
  ui::ShowHint(ui::Msg(M::kCounting));
  objects::SetGraphViewPort();
  Real total = 0;
  std::vector<PassBlock> blocks;  // for the method window
  for (const objects::GraphObject* o : marked) {
    if (!HasArc(*o)) continue;
    // An object that is not plotted gets no highlight, but its length still counts.
    if (o->Plotted) HighlightArc(a, b, *o);
    ui::ProgressHint hint(ui::ProgressUnit::kPasses);
    // The reference holds only until the next emplace_back, which may move the blocks; it is not
    // used beyond this turn of the loop.
    PassBlock& block = blocks.emplace_back();
    block.caption = o->Caption();
    // The second lambda's total is the amount of work for the progress hint and hides the sum of
    // lengths outside.
    block.result = objects::MeasureArc(
        a, b, *o, [] { return StopRequested(); },
        [&hint](double done, double total) { hint.Report(done, total); }, &block.steps);
    hint.Finish();
    // One undefined length ends the whole command; no partial sum is shown.
    const Real L = block.result.value;
    if (Undefined(L)) {
      ui::MessageBox(ui::Msg(M::kInvalidValue), "");
      return;
    }
    total += L;
  }
  // Lengths that are each defined can still add up to a value that is not.
  if (Undefined(total)) {
    ui::MessageBox(ui::Msg(M::kInvalidValue), "");
    return;
  }
  // Nothing with an arc marked: the box shows 0 and has no steps to explain.
  const ui::Method method{[&] {
                            // Reads blocks and total by reference, so the method must not be kept
                            // after this command returns.
                            ui::MethodText text;
                            text.lines =
                                PassLines(blocks, 0, ui::Msg(M::kResultLetterL), Combination::kSum,
                                          Factor::kOne, ui::Msg(M::kResultLetterL), total);
                            return text;
                          },
                          ui::kHelpMethodArc};
  ui::ShowResultBox(440, 14 * ui::CellHeight(), a, b, total, ui::Msg(M::kArcResultTitle),
                    ui::Msg(M::kResultLetterL), blocks.empty() ? nullptr : &method);
}

void DistanceCommand() {
  const ui::ScopedInputSettings outer;  // the point's prompts set the help context
  Real x0 = 0, y0 = 0;
  if (!AskDistancePoint(x0, y0)) return;
  objects::ScaleState& s = objects::Scale();
  const objects::Window& w = s.window;
  if (x0 < w.MinX || x0 > w.MaxX || y0 < w.MinY || y0 > w.MaxY) return;
  const int slot = objects::NewObjectSlot();
  if (slot == 0) return;
  std::unique_ptr<objects::GraphObject> distance =
      MakeDistanceObject(x0, y0, objects::SlotColour(slot));
  // Nothing has been placed or selected yet, so leaving here changes no slot.
  if (!distance) return;
  objects::Selection().CurrentSlot = slot;
  objects::PlaceObject(slot, std::move(distance));
  objects::RefreshSelection();
  objects::DrawStatusSlots(true);
  objects::ShowObjectPanel();

  ui::ShowHint(ui::Msg(M::kPickPointHint));
  objects::SetGraphViewPort();
  {
    const platform::ScopedDrawState saved;
    platform::SetSolidPen(15, platform::kXorPut);
    int column = objects::ScreenX(x0), row = objects::ScreenY(y0);
    DrawCross(column, row);

    // Switched off while the cursor runs and put back afterwards; a return added in between would
    // leave the user's setting changed.
    const bool polar = s.PolarCoordinates;
    s.PolarCoordinates = false;
    objects::GraphCursorState& cursor = objects::CursorState();
    cursor.CursorDisplayMode = objects::kDisplayDistance;
    // The cursor moves column and row, so the place of the first cross is kept apart for taking it
    // away.
    const int first_column = column, first_row = row;
    uint8_t key = 0;
    objects::GraphCursor(column, row,
                         ui::MakeByteSet({ui::kStopLeftOutside, ui::kStopEnter, ui::kStopEsc}),
                         ui::kHelpDistance, key, false);
    cursor.CursorDisplayMode = objects::kDisplayPlain;
    s.PolarCoordinates = polar;

    // Enter keeps both points marked; any other way out takes the first cross away.
    platform::SetWriteMode(platform::kXorPut);
    platform::SetColor(15);
    if (key == ui::kStopEnter)
      DrawCross(column, row);
    else
      DrawCross(first_column, first_row);
  }
  objects::DeleteObjectCommand();
}

// The text has x and y in lower case; MakeDistanceObject converts it to upper case before
// compiling.
std::string DistanceFormulaText(Real x0, Real y0) {
  return "Sqrt((y" + Shifted(y0) + ")^2+(x" + Shifted(x0) + ")^2)";
}

// For the fixed point (0, 0) and the arrow at (3, 4) the formula gives the root of 16 + 9, so the
// number shown is 5.
std::string DistanceReadout(const formula::FormulaCode& distance, Real x, Real y) {
  return std::string(ui::Msg(M::kDistanceLabel)) +
         formula::FormatNumber(formula::EvaluateFormula(x, y, distance));
}

}  // namespace analysis
