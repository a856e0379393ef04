// The coordinate system of the picture: the world window shown in the graph
// area, the mapping of world coordinates to pixels every drawing routine
// uses, the automatic scale fitted to the objects' extents, the user scale,
// the number of plotting steps, and the picture commands (plot the marked
// objects, clear, redraw what is plotted).
//
// The numeric parts (ScreenX/ScreenY on a given window, TickStep, AlignDown,
// AddMargins, ScaleFromExtents) take values and return values; the rest draws.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formula/formula_code.h"
#include "objects/graph_object.h"

namespace objects {

// The world window: MinX < MaxX and MinY < MaxY whenever the user sets it.
struct Window {
  Real MinX = -5, MaxX = 5, MinY = -5, MaxY = 5;
  bool operator==(const Window&) const = default;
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
};

// The initial window -5..5 both ways, automatic scale, 100 steps, W and H
// of the 640x480 graph area, the keyboard poll of the input loop.
void InitScale();
ScaleState& Scale();

// --- Mapping -------------------------------------------------------------------
namespace mapping {

// 1.5 times the power of two whose unit in the last place is 1: adding and
// subtracting it rounds a smaller value to an integer in the current rounding
// mode (to nearest, halves to even), without a library call.
constexpr Real RoundingShift() {
  Real c = 1.5L;
  for (int i = 1; i < std::numeric_limits<Real>::digits; ++i) c *= 2;
  return c;
}

// Nearest integer, halves to the even neighbour, for |v| below 2^62.
inline long RoundEven(Real v) {
  const Real shifted = v + RoundingShift();
  // Through double: an exact conversion of a whole number, and a truncation
  // that needs no change of the x87 control word.
  return static_cast<long>(static_cast<double>(shifted - RoundingShift()));
}

}  // namespace mapping

// Column and row of a world point in a window drawn W x H: MinX is column
// 0, MaxX column W, MaxY row 0, MinY row H, halves rounded to even; points
// beyond 30000 pixels are held there so that clipped lines still work. (Inline:
// the plotter maps every point it draws.)
inline int16_t ScreenX(const Window& w, int W, Real x) {
  const Real v = (x - w.MinX) * W / (w.MaxX - w.MinX);
  if (v >= 30000) return 30000;
  if (v <= -30000) return -30000;
  if (v != v) return 30000;  // an empty window: far away rather than anywhere
  return static_cast<int16_t>(mapping::RoundEven(v));
}
inline int16_t ScreenY(const Window& w, int H, Real y) {
  const Real v = (y - w.MinY) * H / (w.MaxY - w.MinY);
  if (v >= 30000) return static_cast<int16_t>(H - 30000);
  if (v <= -30000) return static_cast<int16_t>(H + 30000);
  if (v != v) return static_cast<int16_t>(H + 30000);
  return static_cast<int16_t>(H - mapping::RoundEven(v));
}
// ScreenX and ScreenY of one window, faster for many points: the point is
// mapped in double precision with a bound on its error, and where the result
// lies within that bound of a half pixel, or beyond the held range, the exact
// mapping decides. The results are those of ScreenX and ScreenY.
class PixelMapper {
 public:
  PixelMapper(const Window& w, int W, int H)
      : w_(w), W_(W), H_(H), x_(w.MinX, W / (w.MaxX - w.MinX)), y_(w.MinY, H / (w.MaxY - w.MinY)) {}
  int16_t X(Real x) const {
    long r = 0;
    if (x_.Fast(static_cast<double>(x), r)) return static_cast<int16_t>(r);
    return ScreenX(w_, W_, x);
  }
  int16_t Y(Real y) const {
    long r = 0;
    if (y_.Fast(static_cast<double>(y), r)) return static_cast<int16_t>(H_ - r);
    return ScreenY(w_, H_, y);
  }

 private:
  // One axis: p goes to (p - lo) * k.
  struct Axis {
    Axis(Real low, Real scale) : lo(static_cast<double>(low)), k(static_cast<double>(scale)) {
      // The conversions to double and the three operations each err by at
      // most a unit in the 53rd bit: within the held range, where
      // |p - lo| |k| stays below 30000, the error is below
      // ((|p| + |lo|) |k| + 3 |v|) 2^-51 <= (2 |lo| |k| + 4 * 30000) 2^-51;
      // the long double rounding of the exact mapping adds less than 1e-9.
      // (Where this reaches a half pixel, every point is mapped exactly.)
      const double bound = (2 * std::fabs(lo) * std::fabs(k) + 131072) * 0x1p-51 + 2e-9;
      certain = 0.5 - bound;
    }
    // (p - lo) * k rounded to even, when the rounding is certain.
    bool Fast(double p, long& r) const {
      const double v = (p - lo) * k;
      if (!(v > -29999 && v < 29999)) return false;  // also NaN and infinities
      constexpr double kShift = 0x1.8p52;  // rounds a double to an integer, halves to even
      const double rounded = (v + kShift) - kShift;
      if (!(std::fabs(v - rounded) < certain)) return false;
      r = static_cast<long>(rounded);
      return true;
    }
    double lo, k;
    double certain;  // the distance from an integer below which the rounding is certain
  };
  Window w_;
  int W_, H_;
  Axis x_, y_;
};

// The same with the current window and graph area.
int16_t ScreenX(Real x);
int16_t ScreenY(Real y);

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
