#include "geometry/circles.h"

#include <array>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "formula/compiler.h"
#include "formula/format_number.h"
#include "objects/cursor_hook.h"
#include "objects/kinds.h"
#include "objects/relation.h"
#include "objects/scale.h"
#include "objects/selection.h"
#include "objects/slots.h"
#include "platform/graphics.h"
#include "ui/formula_window.h"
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
  return (v >= 0 ? "-" : "+") + formula::FormatNumber(std::fabs(v));
}

// An interval end with its value: the number's text as its formula.
void SetEnd(formula::ValuedFormula& end, Real v) {
  formula::CompileText(formula::FormatNumber(v), end.formula);
  end.value = v;
}

// The six ways of giving the circle, in the order of the pop-up.
enum Way { kPickPick, kPickTyped, kPickRadius, kTypedPick, kTypedTyped, kTypedRadius };

// Numbers typed in a formula window with that title, each pre-filled;
// false when Esc ended one of the prompts.
bool AskNumbers(M title, std::initializer_list<std::pair<M, Real*>> prompts) {
  ui::OpenFormulaWindow(' ', ui::Msg(title));
  bool ok = true;
  for (const auto& [label, value] : prompts) {
    ui::InputNumber(ui::Msg(label), *value, ok);
    if (!ok) break;
  }
  ui::CloseWindow();
  return ok;
}

// A point picked with the graph cursor from (column, row), which keeps the
// final position for the next pick; a cross marks it. False on Esc.
bool PickPoint(int& column, int& row, Real& x, Real& y) {
  ui::ShowHint(ui::Msg(M::kPickPointHint));
  objects::SetGraphViewPort();
  uint8_t key = 0;
  static const ui::ByteSet kStops = ui::MakeByteSet({ui::kCharEnter, 17, ui::kCharEsc});
  if (!objects::RunCursor(column, row, kStops, ui::kHelpGraphCursor, key) || key == ui::kCharEsc)
    return false;
  const objects::ScaleState& s = objects::Scale();
  const objects::Window& w = s.window;
  x = w.MinX + (w.MaxX - w.MinX) * column / s.W;
  y = w.MinY + (w.MaxY - w.MinY) * (s.H - row) / s.H;
  objects::SetGraphViewPort();
  const platform::ScopedDrawState saved;
  platform::SetSolidPen(15, platform::kCopyPut);
  platform::Line(column - 3, row, column + 3, row);
  platform::Line(column, row - 3, column, row + 3);
  return true;
}

// The slot of the new circle: the current one when empty, else the first
// empty one (0 when all are taken).
int CircleSlot() {
  const int current = objects::Selection().CurrentSlot;
  if (!objects::SlotObject(current)) return current;
  for (int n = 1; n <= 5; ++n)
    if (!objects::SlotObject(n)) return n;
  return 0;
}

}  // namespace

Real CircleRadius(Real x0, Real y0, Real x1, Real y1) {
  return std::fabs(std::sqrt((y1 - y0) * (y1 - y0) + (x1 - x0) * (x1 - x0)));
}

std::string CircleFormulaText(Real x0, Real y0, Real r) {
  std::string t = "(y" + Shifted(y0) + ")^2+(x" + Shifted(x0) + ")^2-" +
                  formula::FormatNumber(std::fabs(r)) + "^2";
  for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return t;
}

std::unique_ptr<objects::GraphObject> MakeCircle(Real x0, Real y0, Real r, uint8_t colour) {
  std::unique_ptr<objects::GraphObject> o = objects::CreateKind(objects::kKindRelation, colour);
  auto* relation = dynamic_cast<objects::Relation*>(o.get());
  if (!relation) return nullptr;
  if (!formula::CompileText(CircleFormulaText(x0, y0, r), relation->Formula)) return nullptr;
  r = std::fabs(r);
  SetEnd(relation->DomainMinExpr, x0 - r);
  SetEnd(relation->DomainMaxExpr, x0 + r);
  SetEnd(relation->DomainMinYExpr, y0 - r);
  SetEnd(relation->DomainMaxYExpr, y0 + r);
  relation->Recompute();
  relation->Marked = true;
  return o;
}

void CircleCommand() {
  const ui::ScopedInputSettings outer;
  std::array<ui::MenuItem, 6> items;
  const M texts[] = {M::kCirclePickPick,  M::kCirclePickTyped,  M::kCirclePickRadius,
                     M::kCircleTypedPick, M::kCircleTypedTyped, M::kCircleTypedRadius};
  for (size_t i = 0; i < items.size(); ++i) items[i].text = std::string(ui::Msg(texts[i]));
  int way = 0;
  ui::SetHelpContext(ui::kHelpCircle);
  if (ui::PopupMenu(150, 7 * ui::CellHeight(), 240, 5, items.data(), way) == ui::kCharEsc) return;

  Real x0 = 0, y0 = 0, x1 = 0, y1 = 0, r = 1;
  int column = 5, row = 5;
  bool ok = true;
  switch (way) {
    case kPickPick:
      ok = PickPoint(column, row, x0, y0) && PickPoint(column, row, x1, y1);
      break;
    case kPickTyped:
      ok = PickPoint(column, row, x0, y0) &&
           AskNumbers(M::kCirclePointTitle, {{M::kLabelX1, &x1}, {M::kLabelY1, &y1}});
      break;
    case kPickRadius:
      ok = PickPoint(column, row, x0, y0) &&
           AskNumbers(M::kCircleRadiusTitle, {{M::kLabelRadius, &r}});
      break;
    case kTypedPick:
      ok = AskNumbers(M::kCircleCentreTitle, {{M::kLabelX0, &x0}, {M::kLabelY0, &y0}}) &&
           PickPoint(column, row, x1, y1);
      break;
    case kTypedTyped:
      ok = AskNumbers(
          M::kCircleCentrePointTitle,
          {{M::kLabelX0, &x0}, {M::kLabelY0, &y0}, {M::kLabelX1, &x1}, {M::kLabelY1, &y1}});
      break;
    default:
      ok = AskNumbers(M::kCircleCentreRadiusTitle,
                      {{M::kLabelX0, &x0}, {M::kLabelY0, &y0}, {M::kLabelRadius, &r}});
      break;
  }
  if (!ok) return;
  if (way != kPickRadius && way != kTypedRadius) r = CircleRadius(x0, y0, x1, y1);
  r = std::fabs(r);

  ui::SetHelpContext(ui::kHelpCircle);
  const int slot = CircleSlot();
  if (slot == 0) return;
  std::unique_ptr<objects::GraphObject> circle = MakeCircle(x0, y0, r, objects::SlotColour(slot));
  if (!circle) return;
  objects::Selection().CurrentSlot = slot;
  objects::PlaceObject(slot, std::move(circle));
  objects::RefreshSelection();
  objects::DrawStatusSlots(true);
  objects::ShowObjectPanel();
}

}  // namespace geometry
