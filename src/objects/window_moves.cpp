#include "objects/window_moves.h"

#include <algorithm>
#include <cmath>

#include "formula/formula_code.h"

namespace objects {
namespace {

// A range narrower than this part of its largest bound would leave
// neighbouring pixels on the same world point, or nearly (the 80-bit format
// holds about 19 digits; the window is 361 pixels wide).
constexpr Real kMinRelativeRange = 1e-13L;
// And the grid's step search starts at 1e-100.
constexpr Real kMinRange = 1e-90L;

bool UsableRange(Real lo, Real hi) {
  if (!formula::IsDefined(lo) || !formula::IsDefined(hi) || !(lo < hi)) return false;
  const Real range = hi - lo;
  return range >= kMinRange && range >= kMinRelativeRange * std::max(std::fabs(lo), std::fabs(hi));
}

}  // namespace

Real ZoomFactor(int notches) {
  const int n = std::clamp(notches, -kMaxNotches, kMaxNotches);
  const Real root2 = std::sqrt(Real(2));
  Real f = std::ldexp(Real(1), n / 2);
  if (n % 2 == 1) f *= root2;
  if (n % 2 == -1) f /= root2;
  return f;
}

Window ZoomAbout(const Window& w, Real x, Real y, Real factor) {
  return {x - (x - w.MinX) / factor, x + (w.MaxX - x) / factor, y - (y - w.MinY) / factor,
          y + (w.MaxY - y) / factor};
}

Window ZoomAboutPixel(const Window& w, int W, int H, int column, int row, int notches) {
  const WorldPoint p = PixelToWorld(w, W, H, column, row);
  return ZoomAbout(w, p.x, p.y, ZoomFactor(notches));
}

Window ZoomAboutCentre(const Window& w, int notches) {
  return ZoomAbout(w, (w.MinX + w.MaxX) / 2, (w.MinY + w.MaxY) / 2, ZoomFactor(notches));
}

Window PanByPixels(const Window& w, int W, int H, int dx, int dy) {
  // Both bounds by one shift, so that the range stays what it was.
  const Real shift_x = (w.MaxX - w.MinX) * dx / W, shift_y = (w.MaxY - w.MinY) * dy / H;
  return {w.MinX - shift_x, w.MaxX - shift_x, w.MinY + shift_y, w.MaxY + shift_y};
}

bool UsableWindow(const Window& w) {
  return UsableRange(w.MinX, w.MaxX) && UsableRange(w.MinY, w.MaxY);
}

void WindowHistory::Push(const Window& w) {
  if (size_ == kWindowHistoryDepth) {
    windows_[static_cast<size_t>(first_)] = w;  // over the oldest
    first_ = (first_ + 1) % kWindowHistoryDepth;
    return;
  }
  windows_[static_cast<size_t>((first_ + size_) % kWindowHistoryDepth)] = w;
  ++size_;
}

bool WindowHistory::Pop(Window& w) {
  if (size_ == 0) return false;
  --size_;
  w = windows_[static_cast<size_t>((first_ + size_) % kWindowHistoryDepth)];
  return true;
}

}  // namespace objects
