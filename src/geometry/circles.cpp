/*
 * Builds a circle as a relation object, from a centre and either a radius or a point on the
 * circle. CircleCommand asks which way to use, collects the numbers by graph cursor or typed
 * input, and reduces them to centre and radius. MakeCircle then writes the equation as text,
 * compiles it into a new relation and bounds it by the circle's enclosing square. The object is
 * placed in a slot and selected only after all of this has succeeded.
 */
#include "geometry/circles.h"

#include <array>
#include <cctype>
#include <cmath>

#include "formula/compiler.h"
#include "formula/format_number.h"
#include "objects/graph_cursor.h"
#include "objects/kinds.h"
#include "objects/pointing.h"
#include "objects/relation.h"
#include "objects/scale.h"
#include "objects/selection.h"
#include "objects/slots.h"
#include "platform/graphics.h"
#include "ui/help_context.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace geometry {
namespace {

using M = ui::MsgId;

// "-v" for v >= 0, "+|v|" below 0.
std::string Shifted(Real v) {
  // Folding the sign into the operator avoids a double minus: 2 gives "-2" for (y-2), and -3 gives
  // "+3" for (y+3).
  return (v >= 0 ? "-" : "+") + formula::FormatNumber(std::fabs(v));
}

// An interval end with its value: the number's text as its formula.
void SetEnd(formula::ValuedFormula& end, Real v) {
  formula::CompileText(formula::FormatNumber(v), end.formula);
  // Stores v itself rather than a value read back from the text, so any rounding in the formatted
  // number does not enter here.
  end.value = v;
}

// The six ways of giving the circle, in the order of the pop-up.
enum Way { kPickPick, kPickTyped, kPickRadius, kTypedPick, kTypedTyped, kTypedRadius };

// A point picked with the graph cursor from (column, row), which keeps the
// final position for the next pick; a cross marks it. False on Esc.
bool PickAndMark(int& column, int& row, Real& x, Real& y) {
  ui::ShowHint(ui::Msg(M::kPickPointHint));
  objects::SetGraphViewPort();
  // On Esc x and y stay untouched and no cross is drawn. Otherwise column and row hold the picked
  // pixel, which is converted to world coordinates below.
  if (!objects::PickPoint(column, row, ui::kHelpGraphCursor)) return false;
  const objects::WorldPoint p = objects::PixelToWorld(column, row);
  x = p.x;
  y = p.y;
  objects::SetGraphViewPort();
  const platform::ScopedDrawState saved;
  platform::SetSolidPen(15, platform::kCopyPut);
  platform::Line(column - 3, row, column + 3, row);
  platform::Line(column, row - 3, column, row + 3);
  return true;
}

}  // namespace

// The distance between the two points: (0, 0) and (3, 4) give 5, and coinciding points give 0.
Real CircleRadius(Real x0, Real y0, Real x1, Real y1) {
  return std::fabs(std::sqrt((y1 - y0) * (y1 - y0) + (x1 - x0) * (x1 - x0)));
}

// The expression is zero exactly on the circle. Centre (1, -2) and radius 3 give
// (Y+2)^2+(X-1)^2-3^2 when the numbers format as plain digits.
std::string CircleFormulaText(Real x0, Real y0, Real r) {
  std::string t = "(y" + Shifted(y0) + ")^2+(x" + Shifted(x0) + ")^2-" +
                  formula::FormatNumber(std::fabs(r)) + "^2";
  // The cast to unsigned char is needed because toupper is undefined for negative char values
  // other than EOF.
  for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return t;
}

// Returns the finished object to the caller, who owns it, or null if the created object is not a
// relation or the equation does not compile. It does not place the object in a slot.
std::unique_ptr<objects::GraphObject> MakeCircle(Real x0, Real y0, Real r, uint8_t colour) {
  std::unique_ptr<objects::GraphObject> o = objects::CreateKind(objects::kKindRelation, colour);
  auto* relation = dynamic_cast<objects::Relation*>(o.get());
  if (!relation) return nullptr;
  if (!formula::CompileText(CircleFormulaText(x0, y0, r), relation->Formula)) return nullptr;
  // A negative radius would swap the minimum and maximum ends below. With centre (1, -2) and
  // radius 3 the domain is -2..4 in x and -5..1 in y.
  r = std::fabs(r);
  SetEnd(relation->DomainMinExpr, x0 - r);
  SetEnd(relation->DomainMaxExpr, x0 + r);
  SetEnd(relation->DomainMinYExpr, y0 - r);
  SetEnd(relation->DomainMaxYExpr, y0 + r);
  // Comes after the formula and all four ends are set, so that it works from the complete
  // relation.
  relation->Recompute();
  relation->Marked = true;
  return o;
}

void CircleCommand() {
  const ui::ScopedInputSettings outer;
  std::array<ui::MenuItem, 6> items;
  // The order must match enum Way, because the chosen menu index is used directly as the case in
  // the switch.
  const M texts[] = {M::kCirclePickPick,  M::kCirclePickTyped,  M::kCirclePickRadius,
                     M::kCircleTypedPick, M::kCircleTypedTyped, M::kCircleTypedRadius};
  for (size_t i = 0; i < items.size(); ++i) items[i].text = std::string(ui::Msg(texts[i]));
  int way = 0;
  ui::SetHelpContext(ui::kHelpCircle);
  if (ui::PopupMenu(150, 7 * ui::CellHeight(), 240, 5, items.data(), way) == ui::kCharEsc) return;

  Real x0 = 0, y0 = 0, x1 = 0, y1 = 0, r = 1;
  // The first pick starts here; a second one starts from the pixel where the first ended.
  int column = 5, row = 5;
  bool ok = true;
  switch (way) {
    case kPickPick:
      // The && stops at the first cancelled step, so Esc on the centre does not go on to ask for
      // the second point.
      ok = PickAndMark(column, row, x0, y0) && PickAndMark(column, row, x1, y1);
      break;
    case kPickTyped:
      ok = PickAndMark(column, row, x0, y0) &&
           ui::AskNumbers(ui::Msg(M::kCirclePointTitle), {{M::kLabelX1, &x1}, {M::kLabelY1, &y1}});
      break;
    case kPickRadius:
      ok = PickAndMark(column, row, x0, y0) &&
           ui::AskNumbers(ui::Msg(M::kCircleRadiusTitle), {{M::kLabelRadius, &r}});
      break;
    case kTypedPick:
      ok = ui::AskNumbers(ui::Msg(M::kCircleCentreTitle),
                          {{M::kLabelX0, &x0}, {M::kLabelY0, &y0}}) &&
           PickAndMark(column, row, x1, y1);
      break;
    case kTypedTyped:
      ok = ui::AskNumbers(
          ui::Msg(M::kCircleCentrePointTitle),
          {{M::kLabelX0, &x0}, {M::kLabelY0, &y0}, {M::kLabelX1, &x1}, {M::kLabelY1, &y1}});
      break;
    // Handles kTypedRadius, the one way without a case of its own.
    default:
      ok = ui::AskNumbers(ui::Msg(M::kCircleCentreRadiusTitle),
                          {{M::kLabelX0, &x0}, {M::kLabelY0, &y0}, {M::kLabelRadius, &r}});
      break;
  }
  if (!ok) return;
  // The two radius ways already hold r; the other four derive it from the centre and the second
  // point.
  if (way != kPickRadius && way != kTypedRadius) r = CircleRadius(x0, y0, x1, y1);
  r = std::fabs(r);

  ui::SetHelpContext(ui::kHelpCircle);
  const int slot = objects::NewObjectSlot();
  // Slot 0 means there is none to use, and the command ends without creating anything.
  if (slot == 0) return;
  std::unique_ptr<objects::GraphObject> circle = MakeCircle(x0, y0, r, objects::SlotColour(slot));
  // Leaving here, before CurrentSlot changes, keeps the previous selection when the circle could
  // not be made.
  if (!circle) return;
  objects::Selection().CurrentSlot = slot;
  // Ownership passes to the slot, so circle must not be used after this. The selection, status and
  // panel calls follow once the object is in place.
  objects::PlaceObject(slot, std::move(circle));
  objects::RefreshSelection();
  objects::DrawStatusSlots(true);
  objects::ShowObjectPanel();
}

}  // namespace geometry
