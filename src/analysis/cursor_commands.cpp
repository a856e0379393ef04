#include "analysis/cursor_commands.h"

#include <string>

#include "objects/curve_trace.h"
#include "objects/graph_cursor.h"
#include "objects/kinds.h"
#include "objects/scale.h"
#include "objects/slots.h"
#include "ui/help_context.h"
#include "ui/input.h"
#include "ui/messages.h"
#include "ui/screen_layout.h"
#include "ui/windows.h"

namespace analysis {
namespace {

using M = ui::MsgId;

// The cursor of the coordinate commands: until Esc or a click outside.
void ReadCoordinates(int column, int row) {
  ui::ShowHint(ui::Msg(M::kCursorHint));
  objects::SetGraphViewPort();
  uint8_t key = 0;
  objects::GraphCursor(column, row, ui::MakeByteSet({ui::kStopLeftOutside, ui::kStopEsc}),
                       ui::kHelpGraphCursor, key, false);
}

// The cursor's hint with the line of Tab before its last one (Esc).
std::string CoordinatesHint() {
  std::string hint(ui::Msg(M::kCursorHint));
  const size_t last = hint.rfind('\r');
  const std::string line = std::string(ui::Msg(M::kCursorTraceLine)) + '\r';
  hint.insert(last == std::string::npos ? 0 : last + 1, line);
  return hint;
}

// The same, where Tab runs the point along the current object and back
// (the trace ends the command only by a click outside).
void ReadCoordinatesOrTrace(int column, int row) {
  std::string hint = CoordinatesHint();
  for (;;) {
    ui::ShowHint(hint);
    objects::SetGraphViewPort();
    uint8_t key = 0;
    objects::GraphCursor(column, row,
                         ui::MakeByteSet({ui::kStopLeftOutside, ui::kStopEsc, ui::kCharTab}),
                         ui::kHelpGraphCursor, key, false);
    if (key != ui::kCharTab) return;
    if (objects::SteppingOf(objects::CurrentSlotObject()) == objects::TraceStepping::kNone) {
      hint = ui::Msg(M::kTraceNoCurveHint);
      continue;
    }
    hint = CoordinatesHint();
    if (objects::TraceCurve(column, row, ui::kHelpGraphCursor) == ui::kStopLeftOutside) return;
  }
}

}  // namespace

void CoordinatesCommand() {
  objects::SetGraphViewPort();
  const objects::ScaleState& s = objects::Scale();
  ReadCoordinatesOrTrace(s.W / 2, s.H / 2);
}

void CoordinatesAtCommand(int screen_x, int screen_y) {
  objects::SetGraphViewPort();
  const ui::Rect plot = ui::Layout().PlotArea;
  ReadCoordinatesOrTrace(screen_x - plot.x1, screen_y - plot.y1);
}

void RelationValueCommand() {
  const objects::GraphObject* o = objects::CurrentSlotObject();
  if (!o || o->KindCode() != objects::kKindRelation) return;
  objects::ScaleState& s = objects::Scale();
  const bool polar = s.PolarCoordinates;
  s.PolarCoordinates = false;
  objects::GraphCursorState& cursor = objects::CursorState();
  cursor.CursorDisplayMode = objects::kDisplayRelationValue;
  objects::SetGraphViewPort();
  ReadCoordinates(s.W / 2, s.H / 2);
  cursor.CursorDisplayMode = objects::kDisplayPlain;
  s.PolarCoordinates = polar;
}

void ZoomCommand() {
  objects::Window rectangle;
  bool cancelled = false;
  objects::PickRectangle(rectangle, cancelled);
  if (cancelled) return;
  objects::ScaleState& s = objects::Scale();
  if (rectangle.MinX < rectangle.MaxX && rectangle.MinY < rectangle.MaxY)
    objects::SetWindow(rectangle);
  // RedrawAll takes the plotted objects before it clears the picture (which
  // forgets them); the picked window is kept by holding the automatic scale off.
  const bool auto_scale = s.AutoScale;
  s.AutoScale = false;
  if (s.PictureShown)
    objects::RedrawAll();
  else
    objects::ClearPicture();
  s.AutoScale = auto_scale;
  objects::ShowScaleMode(s.shown_file_name);
}

}  // namespace analysis
