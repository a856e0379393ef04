/*
 * Holds a polyline as an ordered point table with a closed or open shape, and measures the
 * polyline in the current slot. The shape is picked before the entry dialog runs, and a file's
 * numbers become the table only when they give at least two points. The two commands fetch the
 * object, mark the measured part on an active graph, then compute the figure with the functions of
 * polygon.h and show it in a window. Marking and measuring both start from the same table.
 */
#include "stats/polyline.h"

#include <algorithm>

#include "formula/format_number.h"
#include "objects/scale.h"
#include "objects/slots.h"
#include "platform/graphics.h"
#include "stats/polygon.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace stats {
namespace {

using M = ui::MsgId;

std::string Text(M id) {
  return std::string(ui::Msg(id));
}

// Draws with the pen and viewport already in force, so the caller sets both first.
void LineBetween(const TablePoint& a, const TablePoint& b) {
  platform::Line(objects::ScreenX(a.x), objects::ScreenY(a.y), objects::ScreenX(b.x),
                 objects::ScreenY(b.y));
}

// A result window at (440, 14 rows) with its lines from row 1; waits and closes.
void ShowLines(int x2, int bottom, M title, const std::vector<std::string>& lines) {
  ui::ShowTextWindow(440, 14 * ui::CellHeight(), x2, bottom, ui::Msg(title), lines);
}

// Null when the slot's object is of another type; both commands then return silently.
PolylineObject* CurrentPolyline() {
  return dynamic_cast<PolylineObject*>(objects::CurrentSlotObject());
}

}  // namespace

PolylineObject::PolylineObject(uint8_t colour) : TableObject(colour, ".LOM") {
  ArgLetter = 'B';
  // The inherited degree field carries the shape here, so a new polyline starts closed.
  degree = objects::kShapeClosed;
}

std::string PolylineObject::Caption() const {
  return Text(M::kPolylineCaption) + formula::FormatNumber(pointCount) + Text(M::kPolylinePoints);
}

void PolylineObject::Draw() {
  if (platform::GraphActive()) {
    objects::SetGraphViewPort();
    const platform::ScopedDrawState saved;
    platform::SetSolidPen(Color, platform::kCopyPut);
    const auto p = Table();
    platform::MoveTo(objects::ScreenX(p[0].x), objects::ScreenY(p[0].y));
    for (size_t i = 1; i < p.size(); ++i)
      platform::LineTo(objects::ScreenX(p[i].x), objects::ScreenY(p[i].y));
    if (IsClosed()) platform::LineTo(objects::ScreenX(p[0].x), objects::ScreenY(p[0].y));
  }
  // Set even with no active graph, which is why the length command tests GraphActive as well.
  Plotted = true;
}

void PolylineObject::Recompute() {
  objects::Extent e{objects::kNoExtent, -objects::kNoExtent, objects::kNoExtent,
                    -objects::kNoExtent};
  for (const TablePoint& p : Table()) {
    // A point with one undefined coordinate is skipped whole. If every point is skipped, the
    // kNoExtent starting values go on to the extent and the domain.
    if (!formula::IsDefined(p.x) || !formula::IsDefined(p.y)) continue;
    e.MaxX = std::max(e.MaxX, p.x);
    e.MinX = std::min(e.MinX, p.x);
    e.MaxY = std::max(e.MaxY, p.y);
    e.MinY = std::min(e.MinY, p.y);
  }
  SetExtent(e);
  DomainMinExpr.value = e.MinX;
  DomainMaxExpr.value = e.MaxX;
}

bool PolylineObject::EditDefinition() {
  ui::ShowHint(ui::Msg(M::kMenuHintPullDown));
  // The order matters: index 0 means closed and 1 open, both for the initial choice and for the
  // result.
  const ui::MenuItem items[] = {{Text(M::kPolylineClosed)}, {Text(M::kPolylineOpen)}};
  int choice = IsClosed() ? 0 : 1;
  if (ui::PopupMenu(150, 7 * ui::CellHeight(), 240, 1, items, choice) == ui::kCharEsc) return false;
  const uint8_t shape = choice == 0 ? objects::kShapeClosed : objects::kShapeOpen;
  const uint8_t before = degree;
  degree = shape;
  if (EntryDialog()) return true;
  degree = before;  // a refused entry leaves the object as it was
  return false;
}

bool PolylineObject::ReadPoints(bool chosen_file) {
  // A trailing x without its y is dropped: five numbers give two points and pass, three give one
  // and are refused.
  const std::vector<TablePoint> table =
      PairNumbers(ReadTableNumbers(std::string(inputFileName.View())));
  if (table.size() < 2) {
    if (chosen_file) ui::MessageBox(ui::Msg(M::kPolylineInvalid), "");
    return false;
  }
  CommitTable(table);
  return true;
}

bool PolylineObject::ByteFits(uint8_t byte, int) const {
  return byte == objects::kShapeClosed || byte == objects::kShapeOpen;
}

std::unique_ptr<objects::GraphObject> CreatePolyline(uint8_t colour) {
  return std::make_unique<PolylineObject>(colour);
}

// --- Commands --------------------------------------------------------------------------------
void PolylineLengthCommand() {
  PolylineObject* o = CurrentPolyline();
  if (!o) return;
  const int m = o->pointCount;
  // On a closed polyline with m = 4, 1 and 4 measure three edges, 4 and 1 only the closing edge,
  // and 1 and 1 the whole perimeter.
  Real a = 1, b = m;
  if (!ui::AskNumbers(ui::Msg(M::kPointNumbersTitle),
                      {{M::kPointNumberN1, &a}, {M::kPointNumberN2, &b}}))
    return;
  int n1 = 0, n2 = 0;
  // Halves round to even: with m = 4, a typed 4.5 becomes 4 and passes, while 0.5 becomes 0 and is
  // refused.
  if (!PolylinePointNumbers(a, b, m, o->IsClosed(), n1, n2)) {
    ui::MessageBox(ui::Msg(M::kPointNumbersWrong), "");
    return;
  }
  const auto table = o->Table();
  if (o->Plotted && platform::GraphActive()) {
    objects::SetGraphViewPort();
    const platform::ScopedDrawState saved;
    platform::SetSolidPen(15, platform::kCopyPut);
    // PolylineLengthOf walks this same stretch, so the highlighted segments are those summed.
    for (const auto& [i, j] : PolylineStretch(m, n1, n2, o->IsClosed()))
      LineBetween(table[static_cast<size_t>(i)], table[static_cast<size_t>(j)]);
  }
  const Real L = PolylineLengthOf(table, n1, n2, o->IsClosed());
  const int h = ui::CellHeight();
  ShowLines(
      600, 19 * h + 5, M::kPolylineLengthTitle,
      {Text(M::kPolylineLineN1) + std::to_string(n1), Text(M::kPolylineLineN2) + std::to_string(n2),
       Text(M::kPolylineLineL) + formula::FormatNumber(L)});
}

void PolygonAreaCommand() {
  PolylineObject* o = CurrentPolyline();
  if (!o) return;
  const auto table = o->Table();
  if (o->IsClosed() && platform::GraphActive()) {
    objects::SetGraphViewPort();
    const platform::ScopedDrawState saved;
    // XOR makes strokes that overlap cancel. With edges at rows 10 and 30 and the axis at 50, the
    // strokes 11 to 50 and 31 to 50 leave only 11 to 30, the inside.
    platform::SetSolidPen(15, platform::kXorPut);
    const objects::ScaleState& s = objects::Scale();
    for (size_t i = 0; i < table.size(); ++i) {
      const TablePoint& a = table[i];
      // The remainder wraps the last point to the first, adding the closing edge.
      const TablePoint& b = table[(i + 1) % table.size()];
      for (const EdgeStroke& k : HatchEdgeStrokes(a, b, s.window, s.W, s.H))
        platform::Line(k.c, k.r0, k.c, k.r1);
    }
  }
  const PolygonMeasure S = MeasurePolygon(table, o->IsClosed());
  std::vector<std::string> lines = {Text(M::kPolygonLineS) + formula::FormatNumber(S.area)};
  // lines[1] exists only in this case, and the width below relies on that.
  if (S.crosses) lines.push_back(Text(M::kPolygonCrosses));
  const int h = ui::CellHeight();
  // The second line needs a row and the width of its text more.
  const int x2 =
      S.crosses ? std::max<int>(610, 440 + 8 * (static_cast<int>(lines[1].size()) + 3)) : 610;
  ShowLines(x2, (S.crosses ? 19 : 18) * h, M::kPolygonAreaTitle, lines);
}

}  // namespace stats
