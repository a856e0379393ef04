// Index: state; the strip text; drawing (arrow, mark, guides, strip);
// GraphCursor; picking a point and a rectangle.
#include "objects/graph_cursor.h"

#include <algorithm>
#include <cmath>

#include "formula/evaluator.h"
#include "formula/format_number.h"
#include "objects/scale.h"
#include "objects/slots.h"
#include "platform/graphics.h"
#include "ui/help_context.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/screen_layout.h"
#include "ui/windows.h"

namespace objects {
namespace {

using M = ui::MsgId;

// One state for the whole program: callers set the display mode through CursorState, and the
// drawing and strip code read it on every step.
GraphCursorState g_cursor;

struct Position {
  int column = 0, row = 0;
};

void DrawGuides(Position p, Position anchor) {
  DrawGuideLines(p.column, p.row, anchor.column, anchor.row);
}

// The corners are sorted because the cursor may lie on any side of the anchor: anchor (50, 40) and
// cursor (20, 60) give the rectangle 20, 40, 50, 60.
void DrawRubberBox(Position p, Position anchor) {
  platform::Rectangle(std::min(anchor.column, p.column), std::min(anchor.row, p.row),
                      std::max(anchor.column, p.column), std::max(anchor.row, p.row));
}

// The value the strip shows in display modes 0 and 1: the current object's
// formula at the point (nothing to show without an object).
bool StripValue(Real x, Real y, Real& value) {
  const GraphObject* o = CurrentSlotObject();
  if (!o) return false;
  value = formula::EvaluateFormula(x, y, o->Formula);
  return true;
}

void WriteStrip(Position p) {
  const ScaleState& s = Scale();
  const WorldPoint w = PixelToWorld(s.window, s.W, s.H, p.column, p.row);
  // A local copy, so falling back to plain coordinates when there is no current object does not
  // change the mode the user chose.
  int mode = g_cursor.CursorDisplayMode;
  Real value = 0;
  if ((mode == kDisplayRelationValue || mode == kDisplayDistance) && !StripValue(w.x, w.y, value))
    mode = kDisplayPlain;
  WriteStripText(CoordinateText(w.x, w.y, s.PolarCoordinates, mode, value));
}

}  // namespace

ui::Rect StripRect() {
  const int h = ui::CellHeight();
  // Both ends count, so the strip is 362 pixels wide and 9 high; the fill in WriteStripText
  // (0..361, 0..8) has to match these numbers.
  return {49, h + 16, 410, h + 24};
}

void WriteStripText(std::string_view text) {
  ui::SetViewPortTo(StripRect());
  platform::SetFillStyle(platform::kSolidFill, 15);
  platform::Bar(0, 0, 361, 8);
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::SetColor(0);
  platform::OutTextXY(1, 1, text);
}

void DrawGuideLines(int column, int row, int anchor_column, int anchor_row) {
  const ScaleState& s = Scale();
  // Tested before the coordinate system, so the line to the anchor replaces the other guides in
  // polar coordinates too.
  if (g_cursor.CursorDisplayMode == kDisplayDistance) {
    platform::Line(column, row, anchor_column, anchor_row);
  } else if (!s.PolarCoordinates) {
    platform::Line(column, row, column, ScreenY(0));
    platform::Line(column, row, ScreenX(0), row);
  } else {
    platform::Line(column, row, ScreenX(0), ScreenY(0));
  }
}

void InitGraphCursor() {
  g_cursor = GraphCursorState{};
}

GraphCursorState& CursorState() {
  return g_cursor;
}

// --- Strip text ------------------------------------------------------------------
std::string CoordinateText(Real x, Real y, bool polar, int display_mode, Real value) {
  using formula::FormatNumber;
  std::string t;
  if (polar) {
    t += ui::Msg(M::kStripRadius);
    t += FormatNumber(std::sqrt(x * x + y * y));
    t += ui::Msg(M::kStripAngle);
    t += FormatNumber(PolarAngle(x, y));
    // Returns before the display mode is looked at: the polar text never carries the value.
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
  // Sets the colour itself because an XOR erase works only with the colour used for drawing. The
  // first two lines share their starting pixel, which XOR flips twice, yet a second identical call
  // still removes the whole arrow.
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
GraphLoopScope::LeaveOnGraph::~LeaveOnGraph() {
  // Members are destroyed in reverse order of declaration, so this runs after drawing_ has
  // restored the caller's state. The other way round, that restore would undo the copy mode and
  // the graph viewport set here.
  platform::SetWriteMode(platform::kCopyPut);
  SetGraphViewPort();
}

GraphLoopScope::GraphLoopScope(int help_context) : layout(ui::Layout()), strip_(StripRect()) {
  ui::SetHelpContext(help_context);
  // strip_ is in screen coordinates, so the whole screen must be the viewport while its background
  // is read. The caller's state is already saved in drawing_ by now.
  platform::SetViewPort(0, 0, platform::GetMaxX(), platform::GetMaxY(), true);
  platform::GetImage(strip_.x1, strip_.y1, strip_.x2, strip_.y2, under_strip_);
}

GraphLoopScope::~GraphLoopScope() {
  // The loop leaves the graph viewport set, which would shift the strip's coordinates. This body
  // runs before the members' destructors, so the change of viewport is still covered by their
  // restoring.
  platform::SetViewPort(0, 0, platform::GetMaxX(), platform::GetMaxY(), true);
  platform::PutImage(strip_.x1, strip_.y1, under_strip_, platform::kCopyImage);
}

void GraphCursor(int& column, int& row, const ui::ByteSet& stop_keys, int help_context,
                 uint8_t& key, bool rubber_box) {
  const GraphLoopScope scope(help_context);
  const ui::ScreenLayout& layout = scope.layout;
  SetGraphViewPort();
  const ScaleState& s = Scale();
  platform::SetSolidPen(15, platform::kXorPut);

  Position p{std::clamp(column, 0, s.W), std::clamp(row, 0, s.H)};
  // Stays fixed for the whole call: it is the still corner of the rubber box and the far end of
  // the distance line.
  const Position anchor = p;
  key = 0;
  // Each turn draws at p, waits for one input step and erases at the old position by drawing again
  // in XOR. The stop test comes last, after the erasing, so no stop key leaves the arrow or lines
  // behind.
  do {
    DrawArrowCursor(p.column, p.row);
    if (rubber_box) DrawRubberBox(p, anchor);
    if (!rubber_box) {
      DrawGuides(p, anchor);
      g_cursor.GuidesDrawn = true;
    }
    WriteStrip(p);

    // WriteStrip left the strip as the viewport and 0 as the colour.
    SetGraphViewPort();
    platform::SetColor(15);
    // What is on the screen now belongs to this position: it is erased here
    // whatever the input step does to the position.
    const Position shown = p;
    ui::GridCursor cursor{p.column, p.row};
    int x = 0, y = 0;
    uint8_t character = 0, scan = 0;
    // The mouse pointer is visible only during the wait, so the XOR drawing never happens with it
    // shown.
    ui::MouseShow();
    ui::ReadInputStep(cursor, x, y, character, scan);
    ui::MouseHide();
    SetGraphViewPort();  // the help viewer may have moved it
    platform::SetWriteMode(platform::kXorPut);
    platform::SetColor(15);
    // Drawing in XOR lines that are not there would put them on the screen, so the erase depends
    // on the flag.
    if (g_cursor.GuidesDrawn) {
      DrawGuides(shown, anchor);
      g_cursor.GuidesDrawn = false;
    }
    ui::WrapCursor(cursor, s.W, s.H);
    p = {cursor.column, cursor.row};
    key = character;
    if (key == ui::kCharLeftClick && ui::PointInRect(x, y, layout.GraphZone)) {
      key = ui::kStopLeftInside;
      // Screen coordinates become graph ones by subtracting the plot area's corner. The hit test
      // uses GraphZone, not PlotArea, so the result is clamped: an accepted click 3 pixels left of
      // PlotArea.x1 gives column 0.
      p = {std::clamp(x - layout.PlotArea.x1, 0, s.W), std::clamp(y - layout.PlotArea.y1, 0, s.H)};
    }
    DrawArrowCursor(shown.column, shown.row);
    if (rubber_box) DrawRubberBox(shown, anchor);
  } while (!stop_keys.test(key));

  // Written back for every stop key, Esc included; callers must look at key before using the
  // position.
  column = p.column;
  row = p.row;
}

// --- Picking -------------------------------------------------------------------------
bool PickPoint(int& column, int& row, int help_context) {
  const int mode = g_cursor.CursorDisplayMode;
  // The mode is global, so it is replaced only for the length of the call; this keeps the distance
  // line and the formula's value out of a plain pick.
  g_cursor.CursorDisplayMode = kDisplayPlain;
  uint8_t key = 0;
  GraphCursor(column, row, ui::PointPickStops(), help_context, key, false);
  g_cursor.CursorDisplayMode = mode;
  return key != ui::kStopEsc;
}

void PickRectangle(Window& rectangle, bool& cancelled) {
  cancelled = false;
  ui::ShowHint(ui::Msg(M::kRectangleHint));
  SetGraphViewPort();
  const ScaleState& s = Scale();
  int column = 5, row = 5;
  uint8_t key = 0;
  GraphCursor(column, row, ui::PointPickStops(), ui::kHelpRectanglePicking, key, false);
  if (key == ui::kStopEsc) {
    cancelled = true;
    return;
  }
  const WorldPoint first = PixelToWorld(s.window, s.W, s.H, column, row);
  // The second GraphCursor call overwrites column and row, but the XOR mark has to be erased at
  // exactly the pixels where it was drawn.
  const int first_column = column, first_row = row;
  MarkPoint(first_column, first_row);
  // column and row still hold the first corner, so the cursor starts there and that corner becomes
  // the anchor of the rubber box.
  GraphCursor(column, row, ui::MakeByteSet({ui::kStopLeftOutside, ui::kStopEnter, ui::kStopEsc}),
              ui::kHelpRectanglePicking, key, true);
  MarkPoint(first_column, first_row);  // erased (XOR) in either case
  if (key == ui::kStopEsc) {
    cancelled = true;
    return;
  }
  const WorldPoint second = PixelToWorld(s.window, s.W, s.H, column, row);
  // The corners may come in any order: (3, 1) and then (1, 4) give 1, 3, 1, 4. On a cancel this
  // line is not reached and the caller's rectangle keeps its old contents.
  rectangle = {std::min(first.x, second.x), std::max(first.x, second.x),
               std::min(first.y, second.y), std::max(first.y, second.y)};
}

}  // namespace objects
