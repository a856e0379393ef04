// The graph cursor: a small arrow moved over the graph area with the arrow
// keys or the mouse while the world coordinates of its point are shown in a
// one-line strip above the graph. Every command that points at the graph
// (coordinates, relation values, zoom, area by points, distance, circles)
// runs it.
//
// Positions are pixel columns and rows inside the graph area, 0..W and 0..H
// (Scale().W and Scale().H). The cursor leaves nothing on the screen: arrow,
// guide lines and rubber rectangle are drawn in XOR and erased before it
// returns, and the strip under the coordinates is put back.
//
// The pure parts (the world point of a position, the polar angle, the strip
// text) take values and return values; the rest draws and reads input.
#pragma once

#include <cstdint>
#include <string>

#include "formula/formula_code.h"
#include "objects/scale.h"
#include "ui/input.h"

namespace analysis {

using formula::Real;

// Stop keys of the cursor (the characters GraphCursor returns).
enum : uint8_t {
  kStopLeftOutside = 1,  // left button pressed outside the graph area
  kStopEnter = 13,
  kStopEsc = 27,         // also the right button
  kStopLeftInside = 17,  // left button pressed inside the graph area
};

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

// --- Pure parts --------------------------------------------------------------
struct WorldPoint {
  Real x = 0, y = 0;
};
// The world point of a position in a window drawn W x H: x = MinX + (MaxX -
// MinX) column / W, y = MinY + (MaxY - MinY) (H - row) / H.
WorldPoint CursorWorldPoint(const objects::Window& w, int W, int H, int column, int row);
// The angle of (x, y) in [0, 2 pi); 0 at the origin.
Real PolarAngle(Real x, Real y);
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

// --- The cursor ----------------------------------------------------------------
// Runs until a character of `stop_keys` is read; returns it in key, with the
// final position in column, row. F1 shows the help of `help_context`. A left
// click inside the graph area becomes key 17 with the position moved to the
// click; outside it stays key 1. With rubber_box the rectangle from the
// position at entry to the cursor is drawn; without it, the guide lines.
void GraphCursor(int& column, int& row, const ui::ByteSet& stop_keys, int help_context,
                 uint8_t& key, bool rubber_box);

// Lets the user mark two corners (Enter or a click each) and returns the
// world rectangle as MinX, MaxX, MinY, MaxY; cancelled on Esc.
void PickRectangle(objects::Window& rectangle, bool& cancelled);

// --- Commands ------------------------------------------------------------------
// "Координаты   F9": the cursor from the centre until Esc or a click outside.
void CoordinatesCommand();
// The left click in the graph area from the idle main menu: the same from the
// clicked screen point.
void CoordinatesAtCommand(int screen_x, int screen_y);
// "Значение G(x,y)": the strip shows z = G(x, y) of the current relation (in
// Cartesian coordinates whatever the setting); nothing for another kind.
void RelationValueCommand();
// "Увеличить    F6": a picked rectangle becomes the window (when it is not
// empty) and the plotted objects are drawn again in it.
void ZoomCommand();

}  // namespace analysis
