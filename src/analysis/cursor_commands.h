// The commands that are the graph cursor itself: coordinates under it,
// the value of a relation under it, and zooming into a picked rectangle.
// The cursor and the picking are objects/graph_cursor.h.
#pragma once

namespace analysis {

// "Координаты   F9": the cursor from the centre until Esc or a click outside;
// Tab switches to running the point along the current object and back
// (curve_trace.h).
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
