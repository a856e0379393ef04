// Moving the world window with the mouse and the keys: zooming about a point
// by the wheel's factor, panning by whole pixels, and the history of the
// windows shown, for going back. Plain values in, plain values out: the
// commands that draw the result are analysis/view_commands.h.
#pragma once

#include <array>
#include <cstddef>

#include "objects/pointing.h"

namespace objects {

// --- Zoom --------------------------------------------------------------------
// One wheel notch (or one press of the zoom keys) narrows the window by the
// square root of two, so two notches halve it.
inline constexpr int kMaxNotches = 16;  // notches of one event taken at once
// The factor of n notches, sqrt(2)^n (n is held to -kMaxNotches..kMaxNotches):
// above 1 zooms in, below 1 zooms out; whole powers of two are exact.
Real ZoomFactor(int notches);
// The window narrowed by `factor` about the world point (x, y): the point
// keeps its place relative to the window, so it stays under the same pixel.
Window ZoomAbout(const Window& w, Real x, Real y, Real factor);
// The same about the world point of graph-area pixel (column, row) of a
// window drawn W x H, by `notches` notches.
Window ZoomAboutPixel(const Window& w, int W, int H, int column, int row, int notches);
// The same about the centre of the window.
Window ZoomAboutCentre(const Window& w, int notches);

// --- Pan ---------------------------------------------------------------------
// The window that shows the picture moved by dx columns to the right and dy
// rows down, drawn W x H: every bound moved by dx pixel widths and dy pixel
// heights, so that the world point under a pixel is then under the pixel dx,
// dy further (and by 0, 0 the window stays the same to the last digit).
Window PanByPixels(const Window& w, int W, int H, int dx, int dy);

// --- Limits --------------------------------------------------------------------
// Whether a window moved to may be shown: every bound defined (below 1e100 in
// magnitude, as the user scale asks), Min below Max on both axes, and each
// range wide enough against its bounds that neighbouring pixels keep
// distinct world points.
bool UsableWindow(const Window& w);

// --- History -------------------------------------------------------------------
// The windows shown before the current one, newest last; the oldest is
// dropped once kWindowHistoryDepth are kept.
inline constexpr int kWindowHistoryDepth = 20;
class WindowHistory {
 public:
  void Push(const Window& w);
  // The newest window, taken off; false (w unchanged) when there is none.
  bool Pop(Window& w);
  int Size() const { return size_; }
  void Clear() { size_ = 0; }

 private:
  std::array<Window, kWindowHistoryDepth> windows_{};
  int first_ = 0;  // index of the oldest
  int size_ = 0;
};

}  // namespace objects
