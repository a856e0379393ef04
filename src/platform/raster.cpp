// Drawing primitives over the framebuffer: pixels, lines and rectangles,
// bars, elliptic arcs, flood fill and screen rectangles.
//
// Everything writes straight into the byte-per-pixel framebuffer. Lines are
// clipped analytically (the pixels of a clipped line are those of the whole
// line, and its pattern keeps its phase), so very long lines cost only their
// visible part.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

#include "platform/graphics_internal.h"

namespace platform {

using gfx::g;
using gfx::Rect;

namespace {

// Classic fill patterns, row 0 first, bit 7 the leftmost pixel.
constexpr uint8_t kFillPatterns[12][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // light slashes
    {0x07, 0x0E, 0x1C, 0x38, 0x70, 0xE0, 0xC1, 0x83},  // thick slashes
    {0xE0, 0x70, 0x38, 0x1C, 0x0E, 0x07, 0x83, 0xC1},  // thick back slashes
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // light back slashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleave
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
};

// Images are limited to this many pixels each way.
constexpr int64_t kMaxImageSide = 2048;
// Radii beyond this are cut (the arithmetic of the arc stepping stays in 64 bits).
constexpr int64_t kMaxRadius = 16383;

const uint8_t* CurrentFillPattern() {
  return gfx::FillPatternOf(g.ds.fill);
}

// Fills pixels x0..x1 of row y (absolute, already clipped) with the pattern.
void FillSpan(int y, int x0, int x1, const uint8_t* pattern, int color) {
  uint8_t* row = g.fb.data() + static_cast<size_t>(y) * g.width;
  const uint8_t bits = pattern[y & 7];
  const size_t n = static_cast<size_t>(x1 - x0 + 1);
  if (bits == 0xFF) {
    std::memset(row + x0, color, n);
  } else if (bits == 0) {
    std::memset(row + x0, 0, n);
  } else {
    // The eight colours of the pattern row, then whole groups of eight at once.
    uint8_t colors[16];
    for (int b = 0; b < 8; ++b) {
      colors[b] = colors[b + 8] = (bits >> (7 - b)) & 1 ? static_cast<uint8_t>(color) : 0;
    }
    int x = x0;
    for (; x <= x1 && (x & 7) != 0; ++x) row[x] = colors[x & 7];
    for (; x + 7 <= x1; x += 8) std::memcpy(row + x, colors, 8);
    for (; x <= x1; ++x) row[x] = colors[x & 7];
  }
}

// PutImage rows in one mode, eight pixels at a time.
template <int Op>
uint64_t Combine(uint64_t d, uint64_t s, uint64_t mask) {
  if constexpr (Op == kXorImage) return d ^ (s & mask);
  if constexpr (Op == kOrImage) return d | (s & mask);
  if constexpr (Op == kAndImage) return d & s;
  if constexpr (Op == kNotImage) return ~s & mask;
  return s & mask;
}

template <int Op>
void PutRows(uint8_t* dst, size_t dst_stride, const uint8_t* src, size_t src_stride, size_t n,
             int64_t rows, uint8_t mask) {
  const uint64_t mask8 = 0x0101010101010101ULL * mask;
  for (int64_t r = 0; r < rows; ++r, dst += dst_stride, src += src_stride) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      uint64_t d, s;
      std::memcpy(&d, dst + i, 8);
      std::memcpy(&s, src + i, 8);
      d = Combine<Op>(d, s, mask8);
      std::memcpy(dst + i, &d, 8);
    }
    for (; i < n; ++i) dst[i] = static_cast<uint8_t>(Combine<Op>(dst[i], src[i], mask));
  }
}

int64_t AbsX(int64_t x) {
  return g.ds.viewport.left + x;
}
int64_t AbsY(int64_t y) {
  return g.ds.viewport.top + y;
}

// A line in the current colour, style, thickness and write mode.
// A line in the current colour, style and write mode, clipped to `clip` (not empty).
void StyledLineIn(const Rect& clip, int64_t x1, int64_t y1, int64_t x2, int64_t y2, bool skip_first,
                  bool skip_last) {
  const uint16_t pattern = g.ds.line.pattern;
  const int color = g.ds.color;
  const bool xor_mode = g.ds.write_mode == kXorPut;
  if (g.ds.line.thickness == kThickWidth) {
    // Three parallel lines across the main direction.
    const bool xmajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
    for (int off = -1; off <= 1; ++off) {
      const int64_t ox = xmajor ? 0 : off, oy = xmajor ? off : 0;
      gfx::LineAbs(x1 + ox, y1 + oy, x2 + ox, y2 + oy, pattern, color, xor_mode, clip, skip_first,
                   skip_last);
    }
  } else {
    gfx::LineAbs(x1, y1, x2, y2, pattern, color, xor_mode, clip, skip_first, skip_last);
  }
}

void StyledLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, bool skip_first = false,
                bool skip_last = false) {
  const Rect clip = gfx::ClipRect();
  if (clip.Empty()) return;
  StyledLineIn(clip, x1, y1, x2, y2, skip_first, skip_last);
  gfx::Touch();
}

// Calls emit(dx, dy) for the pixels of the first quadrant of an ellipse with
// the given radii (dx, dy >= 0, from (0, ry) to (rx, 0)), by the midpoint rule.
template <typename Emit>
void EllipseQuadrant(int64_t rx, int64_t ry, Emit emit) {
  if (ry == 0) {
    for (int64_t x = 0; x <= rx; ++x) emit(x, 0);
    return;
  }
  const int64_t rx2 = rx * rx, ry2 = ry * ry;
  int64_t x = 0, y = ry;
  int64_t d = 4 * ry2 - 4 * rx2 * ry + rx2;
  while (ry2 * x < rx2 * y) {
    emit(x, y);
    if (d < 0) {
      d += 4 * ry2 * (2 * x + 3);
    } else {
      d += 4 * ry2 * (2 * x + 3) - 8 * rx2 * (y - 1);
      --y;
    }
    ++x;
  }
  d = ry2 * (2 * x + 1) * (2 * x + 1) + 4 * rx2 * (y - 1) * (y - 1) - 4 * rx2 * ry2;
  while (y >= 0) {
    emit(x, y);
    if (d > 0) {
      d += 4 * rx2 * (3 - 2 * y);
    } else {
      d += 8 * ry2 * (x + 1) + 4 * rx2 * (3 - 2 * y);
      ++x;
    }
    --y;
  }
}

// An elliptic arc from start to end degrees counter-clockwise (absolute
// centre), in the current colour and thickness, always drawn over.
void EllipseArcAbs(int64_t cx, int64_t cy, int start, int end, int64_t rx, int64_t ry) {
  const Rect clip = gfx::ClipRect();
  if (clip.Empty()) return;
  rx = std::min<int64_t>(std::abs(rx), kMaxRadius);
  ry = std::min<int64_t>(std::abs(ry), kMaxRadius);
  const int s = ((start % 360) + 360) % 360;
  int span = (((end - start) % 360) + 360) % 360;
  if (span == 0 && end != start) span = 360;
  const bool full = span == 360;
  const bool thick = g.ds.line.thickness == kThickWidth;
  const uint8_t color = static_cast<uint8_t>(g.ds.color);
  uint8_t* fb = g.fb.data();
  const int width = g.width;

  auto plot1 = [&](int64_t x, int64_t y) {
    if (clip.Contains(x, y)) fb[y * width + x] = color;
  };
  auto plot = [&](int64_t x, int64_t y) {
    plot1(x, y);
    if (thick) {
      plot1(x - 1, y);
      plot1(x + 1, y);
      plot1(x, y - 1);
      plot1(x, y + 1);
    }
  };
  const bool degenerate = rx == 0 || ry == 0;
  auto consider = [&](int64_t ox, int64_t oy) {
    if (!full) {
      // Parametric angle of the point (x = rx cos t, y = -ry sin t).
      double a = degenerate ? std::atan2(static_cast<double>(-oy), static_cast<double>(ox))
                            : std::atan2(static_cast<double>(-oy) * static_cast<double>(rx),
                                         static_cast<double>(ox) * static_cast<double>(ry));
      double deg = a * (180.0 / std::numbers::pi) - s;
      while (deg < 0) deg += 360.0;
      while (deg >= 360.0) deg -= 360.0;
      if (deg > span + 1e-9) return;
    }
    plot(cx + ox, cy + oy);
  };
  EllipseQuadrant(rx, ry, [&](int64_t dx, int64_t dy) {
    consider(dx, -dy);
    if (dx != 0) consider(-dx, -dy);
    if (dy != 0) {
      consider(-dx, dy);
      if (dx != 0) consider(dx, dy);
    }
  });
  if (!full) {
    // The end points exactly where the angles put them.
    for (int angle : {s, s + span}) {
      const double t = angle * (std::numbers::pi / 180.0);
      plot(cx + std::lround(static_cast<double>(rx) * std::cos(t)),
           cy - std::lround(static_cast<double>(ry) * std::sin(t)));
    }
  }
  gfx::Touch();
  if (g.record) gfx::NoteArc(cx, cy, start, end, rx, ry);
}

// A solid line in copy mode with both ends inside the clip rectangle (so
// every pixel between is too): pixel i of n lies round(i * dmin / n) minor
// steps off the start, halves away from it, as in LineAbs.
inline void SolidLineInside(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t dx, int64_t dy,
                            uint8_t c) {
  const int64_t width = g.width;
  uint8_t* p = g.fb.data() + y1 * width + x1;
  const int64_t sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? width : -width;
  const bool xmajor = dx >= dy;
  const int64_t n = xmajor ? dx : dy, dmin = xmajor ? dy : dx;
  const int64_t step_major = xmajor ? sx : sy, step_minor = xmajor ? sy : sx;
  if (dmin == 0) {
    // Straight: a row at once, or a column with no minor steps.
    if (xmajor) {
      std::memset(g.fb.data() + y1 * width + std::min(x1, x2), c, static_cast<size_t>(n + 1));
    } else {
      for (int64_t i = 0; i <= n; ++i, p += step_major) *p = c;
    }
    return;
  }
  const int64_t two_n = 2 * n, two_dmin = 2 * dmin;
  int64_t r = n;
  for (int64_t i = 0;; ++i) {
    *p = c;
    if (i == n) break;
    p += step_major;
    r += two_dmin;
    const int64_t carry = r >= two_n ? 1 : 0;
    r -= two_n * carry;
    p += step_minor * carry;
  }
}

int64_t AspectRadius(int64_t r) {
  r = std::min<int64_t>(std::abs(r), kMaxRadius);
  return (r * g.xasp + 5000) / 10000;
}

}  // namespace

namespace gfx {

const uint8_t* FillPatternOf(const FillSettings& f) {
  return f.pattern == kUserFill ? f.user : kFillPatterns[f.pattern];
}

void LineAbs(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint16_t pattern, int color,
             bool xor_mode, const Rect& clip, bool skip_first, bool skip_last) {
  if (clip.Empty()) return;
  const int64_t dx = x2 >= x1 ? x2 - x1 : x1 - x2;
  const int64_t dy = y2 >= y1 ? y2 - y1 : y1 - y2;
  if (pattern == 0xFFFF && !xor_mode && !skip_first && !skip_last && clip.Contains(x1, y1) &&
      clip.Contains(x2, y2)) {
    SolidLineInside(x1, y1, x2, y2, dx, dy, static_cast<uint8_t>(color));
    return;
  }
  const bool xmajor = dx >= dy;
  const int64_t n = xmajor ? dx : dy;     // pixels 0..n
  const int64_t dmin = xmajor ? dy : dx;  // steps along the other axis
  const int64_t maj0 = xmajor ? x1 : y1, min0 = xmajor ? y1 : x1;
  const int smaj = (xmajor ? x2 >= x1 : y2 >= y1) ? 1 : -1;
  const int smin = (xmajor ? y2 >= y1 : x2 >= x1) ? 1 : -1;
  const int64_t maj_lo = xmajor ? clip.left : clip.top, maj_hi = xmajor ? clip.right : clip.bottom;
  const int64_t min_lo = xmajor ? clip.top : clip.left, min_hi = xmajor ? clip.bottom : clip.right;

  int64_t lo = skip_first ? 1 : 0, hi = skip_last ? n - 1 : n;
  if (smaj > 0) {
    lo = std::max(lo, maj_lo - maj0);
    hi = std::min(hi, maj_hi - maj0);
  } else {
    lo = std::max(lo, maj0 - maj_hi);
    hi = std::min(hi, maj0 - maj_lo);
  }
  if (lo > hi) return;

  // Pixel i lies round(i * dmin / n) steps off the start along the minor axis
  // (halves away from the start). 128-bit products: coordinates may be huge.
  // Lines of screen size (all the program draws after its clamp to +-30000)
  // stay within 64 bits, which divide several times faster.
  using Wide = __int128;
  const bool narrow = n < (int64_t{1} << 30) && dmin < (int64_t{1} << 30);
  auto offset = [&](int64_t i) -> int64_t {
    if (n == 0) return 0;
    if (narrow) return (2 * i * dmin + n) / (2 * n);
    return static_cast<int64_t>((Wide{2} * i * dmin + n) / (Wide{2} * n));
  };
  // The offsets that keep the minor coordinate inside the clip.
  const int64_t olo = smin > 0 ? min_lo - min0 : min0 - min_hi;
  const int64_t ohi = smin > 0 ? min_hi - min0 : min0 - min_lo;
  if (offset(lo) < olo) {  // first i with offset >= olo
    int64_t a = lo, b = hi + 1;
    while (a < b) {
      int64_t m = a + (b - a) / 2;
      if (offset(m) >= olo)
        b = m;
      else
        a = m + 1;
    }
    lo = a;
  }
  if (lo > hi) return;
  if (offset(hi) > ohi) {  // last i with offset <= ohi
    int64_t a = lo - 1, b = hi;
    while (a < b) {
      int64_t m = b - (b - a) / 2;
      if (offset(m) <= ohi)
        a = m;
      else
        b = m - 1;
    }
    hi = a;
  }
  if (lo > hi || offset(lo) > ohi || offset(lo) < olo) return;

  uint8_t* fb = g.fb.data();
  const int64_t width = g.width;
  const uint8_t c = static_cast<uint8_t>(color);
  if (dmin == 0 && pattern == 0xFFFF && !xor_mode) {
    // Straight solid runs: a row at once, or a column.
    const int64_t a = maj0 + smaj * lo, b = maj0 + smaj * hi;
    if (xmajor) {
      std::memset(fb + min0 * width + std::min(a, b), c, static_cast<size_t>(hi - lo + 1));
    } else {
      for (int64_t y = std::min(a, b); y <= std::max(a, b); ++y) fb[y * width + min0] = c;
    }
    return;
  }
  const int64_t two_n = 2 * n;
  int64_t q = offset(lo);
  int64_t r = n == 0   ? 0
              : narrow ? (2 * lo * dmin + n) % (2 * n)
                       : static_cast<int64_t>((Wide{2} * lo * dmin + n) % (Wide{2} * n));
  const int64_t step_x = xmajor ? smaj : 0, step_y = xmajor ? 0 : smaj;
  const int64_t minor_x = xmajor ? 0 : smin, minor_y = xmajor ? smin : 0;
  int64_t x = (xmajor ? maj0 + smaj * lo : min0 + smin * q);
  int64_t y = (xmajor ? min0 + smin * q : maj0 + smaj * lo);
  for (int64_t i = lo; i <= hi; ++i) {
    if ((pattern >> (15 - (i & 15))) & 1) {
      uint8_t& p = fb[y * width + x];
      p = xor_mode ? static_cast<uint8_t>(p ^ c) : c;
    }
    x += step_x;
    y += step_y;
    r += 2 * dmin;
    if (r >= two_n) {
      r -= two_n;
      x += minor_x;
      y += minor_y;
    }
  }
}

}  // namespace gfx

// --- Pixels ------------------------------------------------------------------

void PutPixel(int x, int y, int color) {
  const Rect clip = gfx::ClipRect();
  const int64_t ax = AbsX(x), ay = AbsY(y);
  if (!clip.Contains(ax, ay)) return;
  g.fb[ay * g.width + ax] = static_cast<uint8_t>(gfx::MapColor(color));
  gfx::Touch();
  if (g.record) gfx::NotePixel(ax, ay, gfx::MapColor(color));
}

void DrawStrokes(std::span<const Stroke> strokes, int dot_color) {
  const Rect clip = gfx::ClipRect();
  if (strokes.empty() || clip.Empty()) return;  // nothing could be drawn
  const uint8_t dot = static_cast<uint8_t>(gfx::MapColor(dot_color));
  bool dots = false;
  // Thin solid lines in copy mode with both ends inside the clip (most of a
  // plot's) are stepped here at once, as LineAbs would step them.
  const bool plain = g.ds.line.pattern == 0xFFFF && g.ds.line.thickness != kThickWidth &&
                     g.ds.write_mode != kXorPut;
  const uint8_t line_color = static_cast<uint8_t>(g.ds.color);
  uint8_t* const fb = g.fb.data();
  const int64_t width = g.width;
  for (const Stroke& s : strokes) {
    const int64_t ax1 = AbsX(s.x1), ay1 = AbsY(s.y1);
    if (s.dot) {
      dots = true;
      if (clip.Contains(ax1, ay1)) fb[ay1 * width + ax1] = dot;
      continue;
    }
    const int64_t ax0 = AbsX(s.x0), ay0 = AbsY(s.y0);
    if (plain && clip.Contains(ax0, ay0) && clip.Contains(ax1, ay1)) {
      SolidLineInside(ax0, ay0, ax1, ay1, std::abs(ax1 - ax0), std::abs(ay1 - ay0), line_color);
    } else {
      StyledLineIn(clip, ax0, ay0, ax1, ay1, false, false);
    }
  }
  gfx::Touch();
  if (g.record) gfx::NoteStrokes(strokes, dot_color, dots);
}

int GetPixel(int x, int y) {
  if (!g.active) return 0;
  const ViewPort& v = g.ds.viewport;
  const int64_t ax = AbsX(x), ay = AbsY(y);
  if (ax < v.left || ax > v.right || ay < v.top || ay > v.bottom) return 0;
  return g.fb[ay * g.width + ax];
}

// --- Lines and rectangles ------------------------------------------------------

void Line(int x1, int y1, int x2, int y2) {
  StyledLine(AbsX(x1), AbsY(y1), AbsX(x2), AbsY(y2));
  if (g.record) gfx::NoteLine(x1, y1, x2, y2);
}

void LineTo(int x, int y) {
  StyledLine(AbsX(g.ds.cp_x), AbsY(g.ds.cp_y), AbsX(x), AbsY(y));
  if (g.record) gfx::NoteLine(g.ds.cp_x, g.ds.cp_y, x, y);
  g.ds.cp_x = x;
  g.ds.cp_y = y;
}

void LineRel(int dx, int dy) {
  LineTo(g.ds.cp_x + dx, g.ds.cp_y + dy);
}

void Rectangle(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const int64_t l = AbsX(left), t = AbsY(top), r = AbsX(right), b = AbsY(bottom);
  if (l == r || t == b) {
    StyledLine(l, t, r, b);
  } else {
    // Each corner pixel belongs to one side only, so XOR rectangles are closed.
    StyledLine(l, t, r, t);
    StyledLine(l, b, r, b);
    StyledLine(l, t, l, b, true, true);
    StyledLine(r, t, r, b, true, true);
  }
  if (g.record) gfx::NoteRectangle(left, top, right, bottom);
}

void Bar(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const Rect clip = gfx::ClipRect();
  if (clip.Empty()) return;
  const int64_t x0 = std::max<int64_t>(AbsX(left), clip.left);
  const int64_t x1 = std::min<int64_t>(AbsX(right), clip.right);
  const int64_t y0 = std::max<int64_t>(AbsY(top), clip.top);
  const int64_t y1 = std::min<int64_t>(AbsY(bottom), clip.bottom);
  if (x0 > x1 || y0 > y1) return;
  const uint8_t* pattern = CurrentFillPattern();
  for (int64_t y = y0; y <= y1; ++y) {
    FillSpan(static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1), pattern,
             g.ds.fill.color);
  }
  gfx::Touch();
  if (g.record) gfx::NoteBar(left, top, right, bottom);
}

// --- Circles and arcs ----------------------------------------------------------

void Circle(int x, int y, int radius) {
  EllipseArcAbs(AbsX(x), AbsY(y), 0, 360, radius, AspectRadius(radius));
}

void Arc(int x, int y, int start_angle, int end_angle, int radius) {
  EllipseArcAbs(AbsX(x), AbsY(y), start_angle, end_angle, radius, AspectRadius(radius));
}

void Ellipse(int x, int y, int start_angle, int end_angle, int x_radius, int y_radius) {
  EllipseArcAbs(AbsX(x), AbsY(y), start_angle, end_angle, x_radius, y_radius);
}

// --- Flood fill ------------------------------------------------------------------

void FloodFill(int x, int y, int border) {
  const Rect clip = gfx::ClipRect();
  const int64_t sx = AbsX(x), sy = AbsY(y);
  if (!clip.Contains(sx, sy)) return;
  const uint8_t b = static_cast<uint8_t>(gfx::MapColor(border));
  const uint8_t* fb = g.fb.data();
  const int width = g.width;
  if (fb[sy * width + sx] == b) return;

  // Find the region first (a seen-map over the clip rectangle), paint it after:
  // the fill colour may equal the border colour or the colours inside.
  const int cw = clip.right - clip.left + 1, ch = clip.bottom - clip.top + 1;
  std::vector<uint8_t> seen(static_cast<size_t>(cw) * ch, 0);
  auto open = [&](int px, int py) {
    return fb[py * width + px] != b &&
           !seen[static_cast<size_t>(py - clip.top) * cw + px - clip.left];
  };
  std::vector<gfx::SpanRow> spans;
  std::vector<std::pair<int, int>> stack;
  stack.emplace_back(static_cast<int>(sx), static_cast<int>(sy));
  while (!stack.empty()) {
    const auto [px, py] = stack.back();
    stack.pop_back();
    if (!open(px, py)) continue;
    int l = px, r = px;
    while (l > clip.left && open(l - 1, py)) --l;
    while (r < clip.right && open(r + 1, py)) ++r;
    std::memset(&seen[static_cast<size_t>(py - clip.top) * cw + l - clip.left], 1, r - l + 1);
    spans.push_back(gfx::SpanRow{py, l, r});
    for (int ny : {py - 1, py + 1}) {
      if (ny < clip.top || ny > clip.bottom) continue;
      for (int qx = l; qx <= r; ++qx) {
        if (open(qx, ny) && (qx == l || !open(qx - 1, ny))) stack.emplace_back(qx, ny);
      }
    }
  }
  const uint8_t* pattern = CurrentFillPattern();
  for (const gfx::SpanRow& s : spans) FillSpan(s.y, s.x0, s.x1, pattern, g.ds.fill.color);
  gfx::Touch();
  if (g.record) gfx::NoteFlood(spans);
}

// --- Screen rectangles -------------------------------------------------------------

void GetImage(int left, int top, int right, int bottom, Image& image) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const int64_t w = std::min<int64_t>(int64_t{right} - left + 1, kMaxImageSide);
  const int64_t h = std::min<int64_t>(int64_t{bottom} - top + 1, kMaxImageSide);
  image.width = static_cast<int>(w);
  image.height = static_cast<int>(h);
  image.pixels.assign(static_cast<size_t>(w * h), 0);
  if (!g.active) return;
  const int64_t ax = AbsX(left), ay = AbsY(top);
  const int64_t x0 = std::max<int64_t>(ax, 0), x1 = std::min<int64_t>(ax + w - 1, g.width - 1);
  if (x0 > x1) return;
  for (int64_t row = 0; row < h; ++row) {
    const int64_t sy = ay + row;
    if (sy < 0 || sy >= g.height) continue;
    std::memcpy(&image.pixels[row * w + (x0 - ax)], &g.fb[sy * g.width + x0],
                static_cast<size_t>(x1 - x0 + 1));
  }
  if (g.record) gfx::NoteGetImage(ax, ay, image);
}

void PutImage(int left, int top, const Image& image, int op) {
  const int64_t w = image.width, h = image.height;
  if (w <= 0 || h <= 0 || image.pixels.size() < static_cast<size_t>(w * h)) return;
  const Rect clip = gfx::ClipRect();
  if (clip.Empty()) return;
  const int64_t ax = AbsX(left), ay = AbsY(top);
  const int64_t x0 = std::max<int64_t>(ax, clip.left),
                x1 = std::min<int64_t>(ax + w - 1, clip.right);
  const int64_t y0 = std::max<int64_t>(ay, clip.top),
                y1 = std::min<int64_t>(ay + h - 1, clip.bottom);
  if (x0 > x1 || y0 > y1) return;
  const uint8_t mask = static_cast<uint8_t>(g.max_color);
  const size_t n = static_cast<size_t>(x1 - x0 + 1);
  uint8_t* dst = &g.fb[y0 * g.width + x0];
  const uint8_t* src = &image.pixels[(y0 - ay) * w + (x0 - ax)];
  const size_t stride = static_cast<size_t>(g.width), sstride = static_cast<size_t>(w);
  const int64_t rows = y1 - y0 + 1;
  switch (op) {
    case kXorImage:
      PutRows<kXorImage>(dst, stride, src, sstride, n, rows, mask);
      break;
    case kOrImage:
      PutRows<kOrImage>(dst, stride, src, sstride, n, rows, mask);
      break;
    case kAndImage:
      PutRows<kAndImage>(dst, stride, src, sstride, n, rows, mask);
      break;
    case kNotImage:
      PutRows<kNotImage>(dst, stride, src, sstride, n, rows, mask);
      break;
    default:
      PutRows<kCopyImage>(dst, stride, src, sstride, n, rows, mask);
      break;
  }
  gfx::Touch();
  if (g.record) {
    gfx::NotePutImage(ax, ay, image, op,
                      Rect{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
                           static_cast<int>(y1)});
  }
}

}  // namespace platform
