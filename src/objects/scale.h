// The coordinate system of the picture: the world window shown in the graph
// area (its mapping to pixels, both ways, is pointing.h), the automatic
// scale fitted to the objects' extents, the user scale, the number of
// plotting steps, and the picture commands (plot the marked objects, clear,
// redraw what is plotted).
//
// The numeric parts (TickStep, AlignDown, AddMargins, ScaleFromExtents) take
// values and return values; the rest draws.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formula/formula_code.h"
#include "objects/graph_object.h"
#include "objects/pointing.h"
#include "objects/window_moves.h"

namespace objects {

// The texts of the scale labels and of the unit marks of a window, made
// again only when the window changes: formatting the six numbers takes
// longer than drawing the texts, and a redraw mostly shows the window drawn
// before.
struct AxisTexts {
  Window window;      // the window they were made for
  bool made = false;  // false until the first axes are drawn
  std::string top, bottom, dx, dy;
};

struct ScaleState {
  Window window;
  bool AutoScale = true;     // the window is fitted to the objects before each plot
  int16_t PlotPoints = 100;  // steps of a plotting interval, 10..500
  bool PictureShown = false;
  bool PolarCoordinates = false;  // how the graph cursor reports positions
  // Width and height of the graph area minus one (x2 - x1, y2 - y1).
  int W = 361, H = 401;
  // What the plotters poll every few steps: 27 (Esc, right button) stops.
  uint8_t (*poll)() = nullptr;
  // The desktop name last shown under the scale mode in the hint panel.
  std::string shown_file_name;
  // The windows shown before this one, whatever changed it (SetWindow).
  WindowHistory history;
  AxisTexts axis_texts;  // the labels last drawn by DrawAxes
};

// The initial window -5..5 both ways, automatic scale, 100 steps, W and H
// of the 640x480 graph area, the keyboard poll of the input loop.
void InitScale();
ScaleState& Scale();

// --- Mapping -------------------------------------------------------------------
// ScreenX and ScreenY (pointing.h) on the current window and graph area.
int16_t ScreenX(Real x);
int16_t ScreenY(Real y);

// --- The window ----------------------------------------------------------------
// Every change of the window goes through here: the window becomes w, and
// the one before is kept in the history when w differs from it.
void SetWindow(const Window& w);
// The window before the current one, taken off the history (nothing is
// drawn); false when the history is empty.
bool PreviousWindow();

// --- Automatic scale -----------------------------------------------------------
// The step of the dot grid for a range: the largest power of ten not above
// r, or a tenth of it when r holds it fewer than four times.
Real TickStep(Real r);
// a rounded toward zero to a multiple of step.
Real AlignDown(Real a, Real step);
// An empty range becomes v +- |v|/2 (or -1..1 for 0), then about five pixels
// are added on each side of a window drawn W x H.
void AddMargins(Window& w, int W, int H);
// The window enclosing the extents, with margins (the list is not empty).
Window ScaleFromExtents(std::span<const Extent> extents, int W, int H);

// --- Drawing -------------------------------------------------------------------
// The graph area as viewport; W and H follow it.
void SetGraphViewPort();
// The scale labels, the axes, the dot grid and the unit marks of the current window.
void DrawAxes();
// Clears the graph area and its label frame, draws the axes; no object is
// plotted any more. The viewport is left on the graph area.
void ClearPicture();
// The current window fitted to the objects of these slots, when the scale
// is automatic and the list is not empty.
void ScaleFromObjects(std::span<const int> slots);
// F5: plots the marked objects (the current one when none is marked).
void DrawMarked();
// Plots again every object that is plotted now.
void RedrawAll();
// "Определение масштаба": the user types the four bounds. The scale becomes
// the user's at once, even when the dialog is cancelled; a window with an
// undefined bound or an empty range is dropped without a message.
void DefineUserScale();
// 1 automatic, 0 the user's (then DefineUserScale); closes the topmost window.
void SetScaleMode(int mode);
// The scale mode and the desktop name in the hint panel (480-line screens
// only); the name is kept as shown_file_name. Taken by value: callers show
// the kept name again, which this replaces.
void ShowScaleMode(std::string file_name);

// --- Commands ------------------------------------------------------------------
void ScaleSettingCommand();    // the pop-up of "Установить масш"
void PlotPointsCommand();      // "Тт. постр.", 10..500
void CoordinateTypeCommand();  // the pop-up of "Тип координат"

// The section "objects" of the state dump lists the scale as "scale".
std::string ScaleJson();

}  // namespace objects
