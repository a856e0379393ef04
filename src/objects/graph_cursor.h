// The graph cursor: a small arrow moved over the graph area with the arrow
// keys or the mouse while the world coordinates of its point are shown in a
// one-line strip above the graph. Every command that points at the graph
// (coordinates, relation values, zoom, area by points, distance, circles,
// value tables picked on the screen, polyline transformations) runs it, or
// picks its points and rectangles through it.
//
// Positions are pixel columns and rows inside the graph area, 0..W and 0..H
// (Scale().W and Scale().H); their world points are PixelToWorld's
// (pointing.h). The characters it stops on are ui::kStopEnter, kStopEsc,
// kStopLeftInside and kStopLeftOutside (ui/input.h). It leaves nothing on the screen: arrow, guide
// lines and rubber rectangle are drawn in XOR and erased before it returns, and the strip under the
// coordinates is put back.
//
// The strip text takes values and returns values; the rest draws and reads
// input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formula/formula_code.h"
#include "objects/pointing.h"
#include "platform/graphics.h"
#include "ui/input.h"
#include "ui/screen_layout.h"

namespace objects {

// What the strip shows besides x and y: 0 the value z of the current
// object's formula at (x, y), 1 its value r and the distance line to the
// anchor, anything else x and y only.
inline constexpr int kDisplayRelationValue = 0;
inline constexpr int kDisplayDistance = 1;
inline constexpr int kDisplayPlain = 2;

struct GraphCursorState {
  int CursorDisplayMode = kDisplayPlain;
  bool GuidesDrawn = false;  // guide lines are on the screen now
};

// Display mode 2, no guide lines.
void InitGraphCursor();
GraphCursorState& CursorState();

// --- Strip text --------------------------------------------------------------
// The strip text of a point: "x=.. y=.." in Cartesian coordinates (with
// " z=v" or " r=v" in display modes 0 and 1, v the value given), "r=.. f=.."
// in polar ones. Numbers through FormatNumber; code page 1125.
std::string CoordinateText(Real x, Real y, bool polar, int display_mode, Real value);

// --- Drawing -------------------------------------------------------------------
// The arrow: three lines from (c, r), colour 15, in the current write mode
// (XOR inside the cursor, so drawing it twice removes it). Graph viewport.
void DrawArrowCursor(int column, int row);
// A 7 x 7 square around the point in the marking colour, in XOR mode.
void MarkPoint(int column, int row);
// The guide lines of a position in the current write mode (XOR inside the
// cursor): in display mode 1 the line to the anchor; otherwise in Cartesian
// coordinates the lines to both axes, in polar ones the line to the origin.
void DrawGuideLines(int column, int row, int anchor_column, int anchor_row);
// The strip above the graph area where the coordinates are written (screen
// coordinates), and a text written into it, filling it first. Leaves the
// strip as the viewport.
ui::Rect StripRect();
void WriteStripText(std::string_view text);

// What a loop that points at the graph (the cursor, the trace) keeps around
// itself: F1 shows `help_context`; the caller's input settings and drawing
// state are put back at the end, but for the graph viewport in copy mode; the
// coordinate strip's background is put back when the loop ends. Made with the
// whole screen as the viewport.
class GraphLoopScope {
 public:
  explicit GraphLoopScope(int help_context);
  ~GraphLoopScope();
  GraphLoopScope(const GraphLoopScope&) = delete;
  GraphLoopScope& operator=(const GraphLoopScope&) = delete;

  const ui::ScreenLayout layout;

 private:
  struct LeaveOnGraph {
    ~LeaveOnGraph();
  };
  const ui::ScopedInputSettings input_settings_;
  const LeaveOnGraph leave_;  // after drawing_ has put the caller's state back
  const platform::ScopedDrawState drawing_;
  const ui::Rect strip_;
  platform::Image under_strip_;
};

// --- The cursor ----------------------------------------------------------------
// Runs until a character of `stop_keys` is read; returns it in key, with the
// final position in column, row. F1 shows the help of `help_context`. A left
// click inside the graph area becomes ui::kStopLeftInside with the position
// moved to the click; outside it stays ui::kStopLeftOutside. With rubber_box
// the rectangle from the position at entry to the cursor is drawn; without
// it, the guide lines.
void GraphCursor(int& column, int& row, const ui::ByteSet& stop_keys, int help_context,
                 uint8_t& key, bool rubber_box);

// --- Picking -------------------------------------------------------------------
// One point: the cursor in display mode 2 (whatever the mode was, which
// stays) from (column, row), until Enter, a left click inside the graph area
// or Esc (ui::PointPickStops). False on Esc; column and row are where it
// stopped.
bool PickPoint(int& column, int& row, int help_context);

// Lets the user mark two corners (Enter or a click each) and returns the
// world rectangle as MinX, MaxX, MinY, MaxY; cancelled on Esc.
void PickRectangle(Window& rectangle, bool& cancelled);

}  // namespace objects
