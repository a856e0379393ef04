#include "geometry/transform.h"

#include <cmath>
#include <numbers>

#include "objects/cursor_hook.h"
#include "objects/kinds.h"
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
constexpr Real kPi = std::numbers::pi_v<Real>;

std::string Text(M id) {
  return std::string(ui::Msg(id));
}

objects::PointTable* SourcePolyline() {
  objects::GraphObject* o = objects::CurrentSlotObject();
  if (!o || o->KindCode() != objects::kKindPolyline) return nullptr;
  return dynamic_cast<objects::PointTable*>(o);
}

void RedrawStatus() {
  objects::DrawStatusSlots(true);
  objects::ShowObjectPanel();
}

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

// The pop-up of how the points are given: 0 on the screen, 1 typed; -1 on Esc.
int AskWay(M screen, M keyboard, int width) {
  const ui::MenuItem items[] = {{Text(screen)}, {Text(keyboard)}};
  int choice = 0;
  if (ui::PopupMenu(150, 7 * ui::CellHeight(), width, 1, items, choice) == ui::kCharEsc) return -1;
  return choice;
}

// Two points picked with the graph cursor, the first from pixel (5, 5), the
// second from where the first ended; after each, `marked` draws over the
// graph. False on Esc.
template <class Marked>
bool PickTwo(int (&columns)[2], int (&rows)[2], Marked marked) {
  ui::ShowHint(ui::Msg(M::kTransformPickHint));
  static const ui::ByteSet kStops = ui::MakeByteSet({ui::kCharEnter, 17, ui::kCharEsc});
  int column = 5, row = 5;
  for (int i = 0; i < 2; ++i) {
    uint8_t key = 0;
    objects::SetGraphViewPort();
    if (!objects::RunCursor(column, row, kStops, ui::kHelpGraphCursor, key) || key == ui::kCharEsc)
      return false;
    columns[i] = column;
    rows[i] = row;
    objects::SetGraphViewPort();
    const platform::ScopedDrawState saved;
    platform::SetSolidPen(ui::Colours().Marking, platform::kCopyPut);
    marked(i);
  }
  return true;
}

TablePoint WorldOfPixel(int column, int row) {
  const objects::ScaleState& s = objects::Scale();
  const objects::Window& w = s.window;
  return {w.MinX + (w.MaxX - w.MinX) * column / s.W,
          w.MinY + (w.MaxY - w.MinY) * (s.H - row) / s.H};
}

}  // namespace

// --- The maps ---------------------------------------------------------------------------------
TablePoint DeformPoint(const TablePoint& p, Real kx, Real ky) {
  return {kx * p.x, ky * p.y};
}

TablePoint TranslatePoint(const TablePoint& p, Real dx, Real dy) {
  return {p.x + dx, p.y + dy};
}

TablePoint RotatePoint(const TablePoint& p, Real phi) {
  const Real c = std::cos(phi), s = std::sin(phi);
  return {p.x * c - p.y * s, p.y * c + p.x * s};
}

Real PolarAngleOf(Real x, Real y) {
  if (x == 0) return y < 0 ? 3 * kPi / 2 : y > 0 ? kPi / 2 : 0;
  const Real f = std::atan(std::fabs(y) / std::fabs(x));
  if (x > 0) return y >= 0 ? f : 2 * kPi - f;
  return y >= 0 ? kPi - f : kPi + f;
}

Real PolarAngleOfPixel(const objects::Window& w, int W, int H, int column, int row) {
  const Real x = w.MinX + (w.MaxX - w.MinX) * column / W;
  const Real y = w.MinY + (w.MaxY - w.MinY) * (H - row) / H;
  return PolarAngleOf(x, y);
}

Real PolarAngleOfPixel(int column, int row) {
  const objects::ScaleState& s = objects::Scale();
  return PolarAngleOfPixel(s.window, s.W, s.H, column, row);
}

TablePoint PointMap::operator()(const TablePoint& p) const {
  switch (kind) {
    case MapKind::kDeform:
      return DeformPoint(p, a, b);
    case MapKind::kTranslate:
      return TranslatePoint(p, a, b);
    case MapKind::kRotate:
      return RotatePoint(p, a);
  }
  return p;
}

objects::TablePointArray MapTable(const objects::TablePointArray& source, int m,
                                  const PointMap& map) {
  objects::TablePointArray image = source;
  const int last = m < 0 ? 0 : (m > objects::kMaxTablePoints ? objects::kMaxTablePoints : m);
  for (int i = 1; i <= last; ++i)
    image[static_cast<size_t>(i)] = map(source[static_cast<size_t>(i)]);
  return image;
}

// --- The image --------------------------------------------------------------------------------
bool MakeImage(const PointMap& map) {
  const ui::ScopedInputSettings outer;
  ui::SetHelpContext(ui::kHelpNewObject);
  const objects::PointTable* source = SourcePolyline();
  if (!source) return false;
  int slot = 0;
  for (int n = 1; n <= 5 && slot == 0; ++n)
    if (!objects::SlotObject(n)) slot = n;
  if (slot == 0) return false;
  // The source's table is read before the slots change.
  const int m = source->TablePointCount();
  const uint8_t shape = source->DegreeOrShape();
  const objects::TablePointArray image = MapTable(source->TablePoints(), m, map);
  objects::Selection().CurrentSlot = slot;
  RedrawStatus();
  std::unique_ptr<objects::GraphObject> o =
      objects::CreateKind(objects::kKindPolyline, objects::SlotColour(slot));
  auto* table = dynamic_cast<objects::PointTable*>(o.get());
  if (!table || !table->AdoptTable(image, m, shape)) {
    RedrawStatus();
    return false;
  }
  o->Marked = true;
  objects::PlaceObject(slot, std::move(o));
  RedrawStatus();
  return true;
}

// --- Commands ---------------------------------------------------------------------------------
void TransformMenuCommand() {
  const ui::ScopedInputSettings outer;
  ui::SetHelpContext(ui::kHelpTransformChoice);
  const ui::MenuItem items[] = {
      {Text(M::kTransformDeform)}, {Text(M::kTransformTranslate)}, {Text(M::kTransformRotate)}};
  int choice = 0;
  if (ui::PopupMenu(220, 12 * ui::CellHeight() - 5, 216, 2, items, choice) == ui::kCharEsc) return;
  if (choice == 0) DeformCommand();
  if (choice == 1) TranslateCommand();
  if (choice == 2) RotateCommand();
}

void DeformCommand() {
  Real kx = 1, ky = 1;
  if (!AskNumbers(M::kDeformTitle, {{M::kDeformLabelX, &kx}, {M::kDeformLabelY, &ky}})) return;
  MakeImage({MapKind::kDeform, kx, ky});
}

void TranslateCommand() {
  const int way = AskWay(M::kTranslateFromScreen, M::kTranslateFromKeyboard, 264);
  if (way < 0) return;
  Real x0 = 0, y0 = 0, x = 0, y = 0;
  if (way == 0) {
    int c[2] = {}, r[2] = {};
    const bool picked = PickTwo(c, r, [&](int i) {
      platform::Line(c[i] - 3, r[i], c[i] + 3, r[i]);
      platform::Line(c[i], r[i] - 3, c[i], r[i] + 3);
      if (i == 1) platform::Line(c[0], r[0], c[1], r[1]);
    });
    if (!picked) return;
    const TablePoint from = WorldOfPixel(c[0], r[0]), to = WorldOfPixel(c[1], r[1]);
    x0 = from.x, y0 = from.y, x = to.x, y = to.y;
  } else if (!AskNumbers(M::kTranslateTitle, {{M::kTranslateLabelX0, &x0},
                                              {M::kTranslateLabelY0, &y0},
                                              {M::kTranslateLabelX, &x},
                                              {M::kTranslateLabelY, &y}}))
    return;
  MakeImage({MapKind::kTranslate, x - x0, y - y0});
}

void RotateCommand() {
  const int way = AskWay(M::kRotateFromScreen, M::kRotateFromKeyboard, 216);
  if (way < 0) return;
  Real phi = 0;
  if (way == 0) {
    int c[2] = {}, r[2] = {};
    const bool picked = PickTwo(
        c, r, [&](int i) { platform::Line(c[i], r[i], objects::ScreenX(0), objects::ScreenY(0)); });
    if (!picked) return;
    // The angle from the first point to the second as seen from the origin.
    phi = PolarAngleOfPixel(c[1], r[1]) - PolarAngleOfPixel(c[0], r[0]);
  } else if (!AskNumbers(M::kRotateTitle, {{M::kRotateLabelFi, &phi}})) {
    return;
  }
  MakeImage({MapKind::kRotate, phi, 0});
}

}  // namespace geometry
