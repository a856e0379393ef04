// Pointing at the graph window: the mapping between world coordinates and
// the pixels of the graph area, both ways; the polar angle of a point; the
// slot that an object made by pointing goes into. The graph cursor that
// picks the points is graph_cursor.h.
//
// A window drawn W x H has the columns 0..W and the rows 0..H: MinX is
// column 0 and MaxX column W, MaxY row 0 and MinY row H. PixelToWorld (per
// axis WorldX, WorldY) gives the world point of a pixel as exactly as that
// affine map is computed in Real; WorldToPixel (per axis ScreenX, ScreenY)
// gives the pixel of a world point, rounded halves to even. Over any window
// whose bounds are not many orders of magnitude beyond its width, the pixel
// of a pixel's world point is that pixel, and the world point of a point's
// pixel lies within half a pixel of the point.
#pragma once

#include <cmath>
#include <cstdint>

#include "formula/formula_code.h"
#include "formula/rounding.h"

namespace objects {

using formula::Real;

// The world window: MinX < MaxX and MinY < MaxY whenever the user sets it.
struct Window {
  Real MinX = -5, MaxX = 5, MinY = -5, MaxY = 5;
  bool operator==(const Window&) const = default;
};

// --- World to pixel ----------------------------------------------------------
// Column and row of a world point, halves rounded to even; points beyond
// 30000 pixels are held there so that clipped lines still work. (Inline:
// the plotter maps every point it draws.) ScreenX(x) and ScreenY(y) of
// scale.h map on the current window and graph area.
inline int16_t ScreenX(const Window& w, int W, Real x) {
  const Real v = (x - w.MinX) * W / (w.MaxX - w.MinX);
  if (v >= 30000) return 30000;
  if (v <= -30000) return -30000;
  if (v != v) return 30000;  // an empty window: far away rather than anywhere
  return static_cast<int16_t>(formula::RoundHalfEven(v));
}
inline int16_t ScreenY(const Window& w, int H, Real y) {
  const Real v = (y - w.MinY) * H / (w.MaxY - w.MinY);
  if (v >= 30000) return static_cast<int16_t>(H - 30000);
  if (v <= -30000) return static_cast<int16_t>(H + 30000);
  if (v != v) return static_cast<int16_t>(H + 30000);
  return static_cast<int16_t>(H - formula::RoundHalfEven(v));
}
struct Pixel {
  int column = 0, row = 0;
  bool operator==(const Pixel&) const = default;
};
inline Pixel WorldToPixel(const Window& w, int W, int H, Real x, Real y) {
  return {ScreenX(w, W, x), ScreenY(w, H, y)};
}
// ScreenX and ScreenY of one window, faster for many points: the point is
// mapped in double precision with a bound on its error, and where the result
// lies within that bound of a half pixel, or beyond the held range, the exact
// mapping decides. The results are those of ScreenX and ScreenY.
class PixelMapper {
 public:
  PixelMapper(const Window& w, int W, int H)
      : w_(w), W_(W), H_(H), x_(w.MinX, W / (w.MaxX - w.MinX)), y_(w.MinY, H / (w.MaxY - w.MinY)) {}
  int16_t X(Real x) const { return X(x, static_cast<double>(x)); }
  int16_t Y(Real y) const { return Y(y, static_cast<double>(y)); }
  // The same with the coordinate's rounding to double given (xd = double(x)).
  int16_t X(const Real& x, double xd) const {
    long r = 0;
    if (x_.Fast(xd, r)) [[likely]]
      return static_cast<int16_t>(r);
    return ScreenX(w_, W_, x);
  }
  int16_t Y(const Real& y, double yd) const {
    long r = 0;
    if (y_.Fast(yd, r)) [[likely]]
      return static_cast<int16_t>(H_ - r);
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

// --- Pixel to world ----------------------------------------------------------
// x = MinX + (MaxX - MinX) column / W, y = MinY + (MaxY - MinY) (H - row) / H,
// in this order of operations (the world point every command that points
// takes; pixels outside 0..W and 0..H extend the map).
inline Real WorldX(const Window& w, int W, int column) {
  return w.MinX + (w.MaxX - w.MinX) * column / W;
}
inline Real WorldY(const Window& w, int H, int row) {
  return w.MinY + (w.MaxY - w.MinY) * (H - row) / H;
}
struct WorldPoint {
  Real x = 0, y = 0;
  bool operator==(const WorldPoint&) const = default;
};
inline WorldPoint PixelToWorld(const Window& w, int W, int H, int column, int row) {
  return {WorldX(w, W, column), WorldY(w, H, row)};
}
// The same on the current window and graph area.
WorldPoint PixelToWorld(int column, int row);

// --- Polar angle -------------------------------------------------------------
// The angle of (x, y) in [0, 2 pi): pi/2 and 3 pi/2 on the y axis, 0 at the
// origin.
Real PolarAngle(Real x, Real y);

// --- Slots -------------------------------------------------------------------
// The first slot without an object; 0 when all five hold one.
int FirstFreeSlot();
// Where an object made by pointing goes: the current slot when it is empty,
// else the first free one (0 when none is).
int NewObjectSlot();

}  // namespace objects
