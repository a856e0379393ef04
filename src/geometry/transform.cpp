/*
 * Maps the points of the current polyline by a scaling, a shift or a turn and stores the result as
 * a new polyline. Each command gathers its numbers, typed or taken from two points picked on the
 * graph, packs them into a PointMap and passes it to MakeImage. MakeImage finds the source through
 * the current slot, so it copies the mapped table before it makes another slot current. A command
 * cancelled at a prompt returns before MakeImage, and then no slot is touched.
 */
#include "geometry/transform.h"

#include <cmath>

#include "objects/graph_cursor.h"
#include "objects/kinds.h"
#include "objects/pointing.h"
#include "objects/scale.h"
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

std::string Text(M id) {
  return std::string(ui::Msg(id));
}

// The pointer does not own the object and belongs to whatever slot is current at the call. Once
// the current slot has moved, a second call would look at a different slot.
objects::PointTable* SourcePolyline() {
  objects::GraphObject* o = objects::CurrentSlotObject();
  if (!o || o->KindCode() != objects::kKindPolyline) return nullptr;
  return dynamic_cast<objects::PointTable*>(o);
}

void RedrawStatus() {
  objects::DrawStatusSlots(true);
  objects::ShowObjectPanel();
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
  int column = 5, row = 5;
  for (int i = 0; i < 2; ++i) {
    objects::SetGraphViewPort();
    if (!objects::PickPoint(column, row, ui::kHelpGraphCursor)) return false;
    columns[i] = column;
    rows[i] = row;
    // The viewport is set again so that the marks are drawn in graph coordinates whatever
    // PickPoint left behind.
    objects::SetGraphViewPort();
    // Lives for one pass only, so the marking pen set below is undone before the next PickPoint
    // runs.
    const platform::ScopedDrawState saved;
    platform::SetSolidPen(ui::Colours().Marking, platform::kCopyPut);
    marked(i);
  }
  return true;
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
  // Both results are computed from the old x and y, so the point must not be updated in place
  // between the two. For phi = pi/2 the point (1, 0) goes to (0, 1), up to rounding.
  const Real c = std::cos(phi), s = std::sin(phi);
  return {p.x * c - p.y * s, p.y * c + p.x * s};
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
  // Reached only by a kind outside the three named values; the point then stays where it is.
  return p;
}

objects::TablePointArray MapTable(const objects::TablePointArray& source, int m,
                                  const PointMap& map) {
  objects::TablePointArray image = source;
  // The count is held within 0..kMaxTablePoints before it serves as an index. With m = -3, last is
  // 0, the loop does not run and the image equals the source. Element 0 is copied but not mapped,
  // because points are counted from 1.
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
  const int slot = objects::FirstFreeSlot();
  // Slot 0 means that none is free, and the selection has not been changed yet.
  if (slot == 0) return false;
  // The source's table is read before the slots change.
  const int m = source->TablePointCount();
  const uint8_t shape = source->DegreeOrShape();
  const objects::TablePointArray image = MapTable(source->TablePoints(), m, map);
  objects::Selection().CurrentSlot = slot;
  RedrawStatus();
  std::unique_ptr<objects::GraphObject> o =
      objects::CreateKind(objects::kKindPolyline, objects::SlotColour(slot));
  // A second, non-owning view of the object held by o, needed to reach the table operations. A
  // kind that is not a PointTable gives nullptr and is turned down with a table that AdoptTable
  // refuses.
  auto* table = dynamic_cast<objects::PointTable*>(o.get());
  if (!table || !table->AdoptTable(image, m, shape)) {
    RedrawStatus();
    return false;
  }
  // Must come before PlaceObject, since o is empty once it has been moved from.
  o->Marked = true;
  objects::PlaceObject(slot, std::move(o));
  // The first redraw showed the slot before it held anything; this one shows the placed polyline.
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
  // The numbers follow the order of the items above, so reordering the menu means changing these
  // tests as well. The chosen command runs while `outer` is still alive.
  if (choice == 0) DeformCommand();
  if (choice == 1) TranslateCommand();
  if (choice == 2) RotateCommand();
}

void DeformCommand() {
  // A factor of 1 leaves its axis unchanged, so the starting pair is the identity map.
  Real kx = 1, ky = 1;
  if (!ui::AskNumbers(ui::Msg(M::kDeformTitle), {{M::kDeformLabelX, &kx}, {M::kDeformLabelY, &ky}}))
    return;
  MakeImage({MapKind::kDeform, kx, ky});
}

void TranslateCommand() {
  const int way = AskWay(M::kTranslateFromScreen, M::kTranslateFromKeyboard, 264);
  if (way < 0) return;
  Real x0 = 0, y0 = 0, x = 0, y = 0;
  if (way == 0) {
    int c[2] = {}, r[2] = {};
    // PickTwo stores point i before it calls the lambda, so c[i] and r[i] are already set here;
    // the joining line waits for i == 1, when both ends are known.
    const bool picked = PickTwo(c, r, [&](int i) {
      platform::Line(c[i] - 3, r[i], c[i] + 3, r[i]);
      platform::Line(c[i], r[i] - 3, c[i], r[i] + 3);
      if (i == 1) platform::Line(c[0], r[0], c[1], r[1]);
    });
    if (!picked) return;
    const objects::WorldPoint from = objects::PixelToWorld(c[0], r[0]),
                              to = objects::PixelToWorld(c[1], r[1]);
    x0 = from.x, y0 = from.y, x = to.x, y = to.y;
  } else if (!ui::AskNumbers(ui::Msg(M::kTranslateTitle), {{M::kTranslateLabelX0, &x0},
                                                           {M::kTranslateLabelY0, &y0},
                                                           {M::kTranslateLabelX, &x},
                                                           {M::kTranslateLabelY, &y}}))
    return;
  // Only the difference of the two points counts: from (1, 2) to (4, 0) shifts by dx = 3, dy = -2.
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
    const objects::WorldPoint from = objects::PixelToWorld(c[0], r[0]),
                              to = objects::PixelToWorld(c[1], r[1]);
    // The order gives the sign: a first point at angle 0 and a second at pi/2 turn the polyline by
    // +pi/2. A difference that is off by a whole turn does no harm, since RotatePoint uses only
    // its cosine and sine.
    phi = objects::PolarAngle(to.x, to.y) - objects::PolarAngle(from.x, from.y);
  } else if (!ui::AskNumbers(ui::Msg(M::kRotateTitle), {{M::kRotateLabelFi, &phi}})) {
    return;
  }
  // The angle is in radians, as std::cos takes it, and the second parameter is not read for a
  // rotation.
  MakeImage({MapKind::kRotate, phi, 0});
}

}  // namespace geometry
