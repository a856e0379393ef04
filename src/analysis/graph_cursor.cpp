// Index: state; pure parts (world point, polar angle, strip text); drawing
// (arrow, mark, guides, strip); GraphCursor; PickRectangle; the commands.
#include "analysis/graph_cursor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "formula/evaluator.h"
#include "formula/format_number.h"
#include "objects/kinds.h"
#include "objects/slots.h"
#include "platform/graphics.h"
#include "ui/help_context.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/screen_layout.h"
#include "ui/windows.h"

namespace analysis {
namespace {

using M = ui::MsgId;

// DrawGuides and WriteStrip read the display mode from here, so a command sets it before it runs
// GraphCursor.
GraphCursorState g_cursor;

constexpr Real kPi = std::numbers::pi_v<Real>;

// The strip above the graph area where the coordinates are written, in
// screen coordinates.
ui::Rect StripRect() {
  const int h = ui::CellHeight();
  // 361 pixels wide and 8 high, the same size as the bar WriteStrip fills; the two must change
  // together.
  return {49, h + 16, 410, h + 24};
}

struct Position {
  int column = 0, row = 0;
};

// In display mode 1 the line to the anchor; otherwise in Cartesian
// coordinates the lines to both axes, in polar ones the line to the origin.
// XOR: drawing them twice removes them.
void DrawGuides(Position p, Position anchor) {
  // The display mode and the polar setting are read on each call. Both must be the same when the
  // lines are drawn and when they are erased, or XOR would leave the first set and add another.
  const objects::ScaleState& s = objects::Scale();
  if (g_cursor.CursorDisplayMode == kDisplayDistance) {
    platform::Line(p.column, p.row, anchor.column, anchor.row);
  } else if (!s.PolarCoordinates) {
    platform::Line(p.column, p.row, p.column, objects::ScreenY(0));
    platform::Line(p.column, p.row, objects::ScreenX(0), p.row);
  } else {
    platform::Line(p.column, p.row, objects::ScreenX(0), objects::ScreenY(0));
  }
}

void DrawRubberBox(Position p, Position anchor) {
  // The corners are sorted because the cursor may lie on either side of the anchor.
  platform::Rectangle(std::min(anchor.column, p.column), std::min(anchor.row, p.row),
                      std::max(anchor.column, p.column), std::max(anchor.row, p.row));
}

// The value the strip shows in display modes 0 and 1: the current object's
// formula at the point (nothing to show without an object).
bool StripValue(Real x, Real y, Real& value) {
  const objects::GraphObject* o = objects::CurrentSlotObject();
  if (!o) return false;
  value = formula::EvaluateFormula(x, y, o->Formula);
  return true;
}

void WriteStrip(Position p) {
  const objects::ScaleState& s = objects::Scale();
  // The pixel position becomes a world point first, since both the formula and the text work in
  // world coordinates.
  const WorldPoint w = CursorWorldPoint(s.window, s.W, s.H, p.column, p.row);
  int mode = g_cursor.CursorDisplayMode;
  Real value = 0;
  if ((mode == kDisplayRelationValue || mode == kDisplayDistance) && !StripValue(w.x, w.y, value))
    mode = kDisplayPlain;
  const std::string text = CoordinateText(w.x, w.y, s.PolarCoordinates, mode, value);

  // This leaves the viewport on the strip and the colour at 0; GraphCursor sets the graph viewport
  // and colour 15 again right after the call.
  ui::SetViewPortTo(StripRect());
  platform::SetFillStyle(platform::kSolidFill, 15);
  // The bar covers the previous text, which may have been longer than the new one.
  platform::Bar(0, 0, 361, 8);
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::SetColor(0);
  platform::OutTextXY(1, 1, text);
}

}  // namespace

void InitGraphCursor() {
  g_cursor = GraphCursorState{};
}

GraphCursorState& CursorState() {
  return g_cursor;
}

// --- Pure parts ------------------------------------------------------------------
WorldPoint CursorWorldPoint(const objects::Window& w, int W, int H, int column, int row) {
  WorldPoint p;
  p.x = w.MinX + (w.MaxX - w.MinX) * column / W;
  // Rows count downwards, so H - row turns them over: with MinY = -5, MaxY = 5, H = 200 and row 50
  // the result is -5 + 10 * 150 / 200 = 2.5. The product is taken in Real before the division, so
  // no fraction is lost to integer arithmetic. W and H must not be 0.
  p.y = w.MinY + (w.MaxY - w.MinY) * (H - row) / H;
  return p;
}

Real PolarAngle(Real x, Real y) {
  // The y axis is handled first because the quotient below divides by x.
  if (x == 0) {
    if (y < 0) return 3 * kPi / 2;
    if (y > 0) return kPi / 2;
    return 0;
  }
  // Absolute values give the angle in the first quadrant, which the signs then reflect into the
  // right one. For (-1, 1) a is pi/4 and the result pi - pi/4 = 3 pi/4; for (1, -1) it is 2 pi -
  // pi/4 = 7 pi/4.
  const Real a = std::atan(std::fabs(y) / std::fabs(x));
  if (x > 0) return y >= 0 ? a : 2 * kPi - a;
  return y >= 0 ? kPi - a : kPi + a;
}

std::string CoordinateText(Real x, Real y, bool polar, int display_mode, Real value) {
  using formula::FormatNumber;
  std::string t;
  // The polar text returns before the display mode is looked at, so it never carries the value.
  if (polar) {
    t += ui::Msg(M::kStripRadius);
    t += FormatNumber(std::sqrt(x * x + y * y));
    t += ui::Msg(M::kStripAngle);
    t += FormatNumber(PolarAngle(x, y));
    return t;
  }
  t += ui::Msg(M::kStripX);
  t += FormatNumber(x);
  t += ui::Msg(M::kStripY);
  t += FormatNumber(y);
  if (display_mode == kDisplayRelationValue || display_mode == kDisplayDistance) {
    t += ui::Msg(M::kStripGap);
    t += ui::Msg(display_mode == kDisplayRelationValue ? M::kStripZ : M::kStripDistance);
    t += ui::Msg(M::kStripEquals);
    t += FormatNumber(value);
  }
  return t;
}

// --- Drawing ---------------------------------------------------------------------
void DrawArrowCursor(int column, int row) {
  platform::SetColor(15);
  platform::Line(column, row, column, row + 4);
  platform::Line(column, row, column + 3, row + 3);
  platform::Line(column + 2, row + 4, column + 4, row + 7);
}

void MarkPoint(int column, int row) {
  const platform::ScopedDrawState saved;
  platform::SetSolidPen(ui::Colours().Marking, platform::kXorPut);
  // Row by row: a rectangle's corners would be XORed twice.
  for (int r = row - 3; r <= row + 3; ++r) platform::Line(column - 3, r, column + 3, r);
}

// --- The cursor --------------------------------------------------------------------
namespace {

// How the cursor leaves the drawing state to its caller: the caller's own,
// but for the graph viewport in copy mode.
struct LeaveOnGraph {
  ~LeaveOnGraph() {
    platform::SetWriteMode(platform::kCopyPut);
    objects::SetGraphViewPort();
  }
};

}  // namespace

void GraphCursor(int& column, int& row, const ui::ByteSet& stop_keys, int help_context,
                 uint8_t& key, bool rubber_box) {
  const ui::ScopedInputSettings input_settings;
  ui::SetHelpContext(help_context);
  const LeaveOnGraph leave;  // after `drawing` has put the caller's state back
  const platform::ScopedDrawState drawing;
  const ui::Rect strip = StripRect();
  const ui::ScreenLayout layout = ui::Layout();

  platform::SetViewPort(0, 0, platform::GetMaxX(), platform::GetMaxY(), true);
  platform::Image under_strip;
  platform::GetImage(strip.x1, strip.y1, strip.x2, strip.y2, under_strip);
  objects::SetGraphViewPort();
  const objects::ScaleState& s = objects::Scale();
  platform::SetSolidPen(15, platform::kXorPut);

  Position p{std::clamp(column, 0, s.W), std::clamp(row, 0, s.H)};
  const Position anchor = p;
  key = 0;
  do {
    DrawArrowCursor(p.column, p.row);
    if (rubber_box) DrawRubberBox(p, anchor);
    if (!rubber_box) {
      DrawGuides(p, anchor);
      g_cursor.GuidesDrawn = true;
    }
    WriteStrip(p);

    objects::SetGraphViewPort();
    platform::SetColor(15);
    // What is on the screen now belongs to this position: it is erased here
    // whatever the input step does to the position.
    const Position shown = p;
    ui::GridCursor cursor{p.column, p.row};
    int x = 0, y = 0;
    uint8_t character = 0, scan = 0;
    ui::MouseShow();
    ui::ReadInputStep(cursor, x, y, character, scan);
    ui::MouseHide();
    objects::SetGraphViewPort();  // the help viewer may have moved it
    platform::SetWriteMode(platform::kXorPut);
    platform::SetColor(15);
    if (g_cursor.GuidesDrawn) {
      DrawGuides(shown, anchor);
      g_cursor.GuidesDrawn = false;
    }
    ui::WrapCursor(cursor, s.W, s.H);
    p = {cursor.column, cursor.row};
    key = character;
    if (key == ui::kCharLeftClick && ui::PointInRect(x, y, layout.GraphZone)) {
      key = kStopLeftInside;
      p = {std::clamp(x - layout.PlotArea.x1, 0, s.W), std::clamp(y - layout.PlotArea.y1, 0, s.H)};
    }
    DrawArrowCursor(shown.column, shown.row);
    if (rubber_box) DrawRubberBox(shown, anchor);
  } while (!stop_keys.test(key));

  column = p.column;
  row = p.row;
  platform::SetViewPort(0, 0, platform::GetMaxX(), platform::GetMaxY(), true);
  platform::PutImage(strip.x1, strip.y1, under_strip, platform::kCopyImage);
}

void PickRectangle(objects::Window& rectangle, bool& cancelled) {
  cancelled = false;
  ui::ShowHint(ui::Msg(M::kRectangleHint));
  objects::SetGraphViewPort();
  const objects::ScaleState& s = objects::Scale();
  int column = 5, row = 5;
  uint8_t key = 0;
  GraphCursor(column, row, ui::MakeByteSet({kStopEnter, kStopLeftInside, kStopEsc}),
              ui::kHelpRectanglePicking, key, false);
  if (key == kStopEsc) {
    cancelled = true;
    return;
  }
  const WorldPoint first = CursorWorldPoint(s.window, s.W, s.H, column, row);
  const int first_column = column, first_row = row;
  MarkPoint(first_column, first_row);
  GraphCursor(column, row, ui::MakeByteSet({kStopLeftOutside, kStopEnter, kStopEsc}),
              ui::kHelpRectanglePicking, key, true);
  MarkPoint(first_column, first_row);  // erased (XOR) in either case
  if (key == kStopEsc) {
    cancelled = true;
    return;
  }
  const WorldPoint second = CursorWorldPoint(s.window, s.W, s.H, column, row);
  rectangle = {std::min(first.x, second.x), std::max(first.x, second.x),
               std::min(first.y, second.y), std::max(first.y, second.y)};
}

// --- Commands ------------------------------------------------------------------------
namespace {

// The cursor of the coordinate commands: until Esc or a click outside.
void ReadCoordinates(int column, int row) {
  ui::ShowHint(ui::Msg(M::kCursorHint));
  objects::SetGraphViewPort();
  uint8_t key = 0;
  GraphCursor(column, row, ui::MakeByteSet({kStopLeftOutside, kStopEsc}), ui::kHelpGraphCursor, key,
              false);
}

}  // namespace

void CoordinatesCommand() {
  objects::SetGraphViewPort();
  const objects::ScaleState& s = objects::Scale();
  ReadCoordinates(s.W / 2, s.H / 2);
}

void CoordinatesAtCommand(int screen_x, int screen_y) {
  objects::SetGraphViewPort();
  const ui::Rect plot = ui::Layout().PlotArea;
  // No range check is needed here, as GraphCursor clamps the start position.
  ReadCoordinates(screen_x - plot.x1, screen_y - plot.y1);
}

void RelationValueCommand() {
  const objects::GraphObject* o = objects::CurrentSlotObject();
  if (!o || o->KindCode() != objects::kKindRelation) return;
  objects::ScaleState& s = objects::Scale();
  const bool polar = s.PolarCoordinates;
  // Polar text has no place for z, so the setting is switched off for the run and put back
  // afterwards.
  s.PolarCoordinates = false;
  g_cursor.CursorDisplayMode = kDisplayRelationValue;
  objects::SetGraphViewPort();
  ReadCoordinates(s.W / 2, s.H / 2);
  g_cursor.CursorDisplayMode = kDisplayPlain;
  s.PolarCoordinates = polar;
}

void ZoomCommand() {
  objects::Window rectangle;
  bool cancelled = false;
  PickRectangle(rectangle, cancelled);
  if (cancelled) return;
  objects::ScaleState& s = objects::Scale();
  // A rectangle without width or height leaves the window as it was; the picture is still redrawn
  // or cleared below.
  if (rectangle.MinX < rectangle.MaxX && rectangle.MinY < rectangle.MaxY) s.window = rectangle;
  // RedrawAll takes the plotted objects before it clears the picture (which
  // forgets them); the picked window is kept by holding the automatic scale off.
  const bool auto_scale = s.AutoScale;
  s.AutoScale = false;
  if (s.PictureShown)
    objects::RedrawAll();
  else
    objects::ClearPicture();
  // Restored only after the redraw, which must see the automatic scale off.
  s.AutoScale = auto_scale;
  objects::ShowScaleMode(s.shown_file_name);
}

}  // namespace analysis
