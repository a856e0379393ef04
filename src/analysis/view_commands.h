// Exploring the picture with the mouse and a few keys from the menu bar:
// zooming with the wheel about the pointer (or with + and - about the
// centre), dragging the picture, and going back to the window shown before.
// Each new window becomes the user scale and the plotted objects are drawn
// again in it, as after "Увеличить    F6". The window arithmetic is
// objects/window_moves.h; the history is the scale's (objects/scale.h).
#pragma once

namespace analysis {

// The wheel turned by `notches` (positive away from the user: closer) with the
// pointer at screen point (x, y); nothing unless the point is in the graph
// area. The world point under the pointer stays under it.
void WheelZoomCommand(int screen_x, int screen_y, int notches);
// The zoom keys: `notches` notches about the centre of the window.
void CentreZoomCommand(int notches);
// The left button pressed in the graph area from the idle menu bar: dragged
// further than a few pixels, the picture follows the pointer and, once the
// button is let go, the window has moved by as many pixels; let go where it
// was pressed, the graph cursor starts there ("Координаты   F9"). Esc or the
// right button while dragging puts the picture back as it was.
void PressOnGraphCommand(int screen_x, int screen_y);
// Back to the window shown before the current one (nothing when there is none).
void PreviousWindowCommand();

}  // namespace analysis
