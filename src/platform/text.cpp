// Text output: the 8x8 bitmap font (sizes 1..10, each glyph pixel a
// size x size block) and the small stroked font, horizontal or turned 90
// degrees counter-clockwise, with justification; every call is recorded in the
// transcript.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/graphics_internal.h"

namespace platform {

using gfx::g;
using gfx::Rect;

namespace {

// Stroked font: size/14 pixels per font unit. At size 4 the capitals (21
// units) are 6 pixels high, the small letters 4 and the descenders 2: a line
// of text takes 9 pixel rows.
constexpr int64_t kStrokeUnitsPerPixelAtSize1 = 14;

bool Stroked() {
  return g.ds.text.font == kSmallFont;
}

// Font units to pixels at the current size, rounded (halves away from zero),
// in integers so that every size gives the same pixels on every machine.
int64_t Px(int64_t units) {
  const int64_t num = 2 * units * g.ds.text.size, den = 2 * kStrokeUnitsPerPixelAtSize1;
  return units >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
}

const fonts::StrokeGlyph& StrokeGlyphOf(uint8_t c) {
  // Codes without a stroked glyph take the room of a blank.
  return fonts::kStrokeGlyphs[c >= 32 && c <= 127 ? c - 32 : 0];
}

int64_t WidthOf(std::string_view text) {
  if (!Stroked()) return int64_t{8} * g.ds.text.size * static_cast<int64_t>(text.size());
  int64_t units = 0;
  for (char ch : text) units += StrokeGlyphOf(static_cast<uint8_t>(ch)).advance;
  return Px(units);
}

int64_t HeightOf() {
  if (!Stroked()) return int64_t{8} * g.ds.text.size;
  // The rows from the top of the capitals to the lowest descender, inclusive.
  return Px(fonts::kStrokeAscent) + Px(fonts::kStrokeDescent) + 1;
}

// Top-left corner of the text block for a text call at (x, y) (absolute).
void BlockOrigin(int64_t x, int64_t y, int64_t w, int64_t h, int64_t& left, int64_t& top) {
  const TextSettings& t = g.ds.text;
  const bool vert = t.direction == kVertDir;
  const int64_t bw = vert ? h : w, bh = vert ? w : h;
  left = x - (t.horiz == kCenterText ? bw / 2 : t.horiz == kRightText ? bw : 0);
  top = y - (t.vert == kCenterText ? bh / 2 : t.vert == kBottomText ? bh : 0);
}

void FillBlock(int64_t x, int64_t y, int size, uint8_t color, const Rect& clip) {
  const int64_t x0 = std::max<int64_t>(x, clip.left),
                x1 = std::min<int64_t>(x + size - 1, clip.right);
  const int64_t y0 = std::max<int64_t>(y, clip.top),
                y1 = std::min<int64_t>(y + size - 1, clip.bottom);
  for (int64_t py = y0; py <= y1; ++py) {
    for (int64_t px = x0; px <= x1; ++px) g.fb[py * g.width + px] = color;
  }
}

// For each glyph row (bit 7 the leftmost pixel), the eight pixel bytes in
// memory order with 0xFF where the row sets a pixel.
constexpr std::array<uint64_t, 256> kRowMasks = [] {
  std::array<uint64_t, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    for (int c = 0; c < 8; ++c) {
      if (!((bits >> (7 - c)) & 1)) continue;
      const int byte = std::endian::native == std::endian::little ? c : 7 - c;
      masks[static_cast<size_t>(bits)] |= uint64_t{0xFF} << (8 * byte);
    }
  }
  return masks;
}();

// A horizontal glyph whose cell lies inside the clip rectangle.
void DrawWholeGlyph(const uint8_t* glyph, int64_t cx, int64_t cy, int s, uint8_t color) {
  uint8_t* row = g.fb.data() + cy * g.width + cx;
  if (s == 1) {
    // Eight pixels at once: the row's bits widened to a byte mask.
    const uint64_t colour8 = 0x0101010101010101ULL * color;
    for (int r = 0; r < 8; ++r, row += g.width) {
      const uint64_t mask = kRowMasks[glyph[r]];
      if (mask == 0) continue;
      uint64_t pixels;
      std::memcpy(&pixels, row, 8);
      pixels = (pixels & ~mask) | (colour8 & mask);
      std::memcpy(row, &pixels, 8);
    }
    return;
  }
  for (int r = 0; r < 8; ++r) {
    const uint8_t bits = glyph[r];
    for (int rep = 0; rep < s; ++rep, row += g.width) {
      for (int c = 0; c < 8; ++c) {
        if ((bits >> (7 - c)) & 1) std::memset(row + c * s, color, static_cast<size_t>(s));
      }
    }
  }
}

void DrawBitmapText(int64_t left, int64_t top, int64_t w, std::string_view text) {
  const Rect clip = gfx::ClipRect();
  if (clip.Empty()) return;
  const ViewPort& vp = g.ds.viewport;
  const int s = g.ds.text.size;
  const int64_t cell = int64_t{8} * s;
  const bool vert = g.ds.text.direction == kVertDir;
  const uint8_t color = static_cast<uint8_t>(g.ds.color);
  for (size_t i = 0; i < text.size(); ++i) {
    const int64_t cx = vert ? left : left + static_cast<int64_t>(i) * cell;
    const int64_t cy = vert ? top + w - static_cast<int64_t>(i + 1) * cell : top;
    // A character that does not fit in the viewport is left out whole.
    if (vp.clip &&
        (cx < vp.left || cy < vp.top || cx + cell - 1 > vp.right || cy + cell - 1 > vp.bottom)) {
      continue;
    }
    const uint8_t* glyph = fonts::kBitmap8x8[static_cast<uint8_t>(text[i])];
    if (!vert && cx >= clip.left && cy >= clip.top && cx + cell - 1 <= clip.right &&
        cy + cell - 1 <= clip.bottom) {
      // The whole cell is visible: its rows go straight into the framebuffer.
      DrawWholeGlyph(glyph, cx, cy, s, color);
      continue;
    }
    for (int r = 0; r < 8; ++r) {
      const uint8_t bits = glyph[r];
      if (bits == 0) continue;
      for (int c = 0; c < 8; ++c) {
        if (!((bits >> (7 - c)) & 1)) continue;
        if (vert) {
          FillBlock(cx + r * s, cy + (7 - c) * s, s, color, clip);
        } else {
          FillBlock(cx + c * s, cy + r * s, s, color, clip);
        }
      }
    }
  }
}

// A local 1-bit canvas the strokes are drawn into, so that each pixel of the
// text is written once (XOR text has no holes where strokes meet).
struct Canvas {
  Rect area;
  std::vector<uint8_t> bits;
  void Set(int64_t x, int64_t y) {
    if (area.Contains(x, y)) {
      bits[static_cast<size_t>((y - area.top) * (area.right - area.left + 1) + (x - area.left))] =
          1;
    }
  }
  void Line(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    const int64_t dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int64_t n = std::max(dx, dy);
    for (int64_t i = 0; i <= n; ++i) {
      // The same rounding as the line primitive: halves away from the start.
      const int64_t ox = n == 0 ? 0 : (2 * i * dx + n) / (2 * n);
      const int64_t oy = n == 0 ? 0 : (2 * i * dy + n) / (2 * n);
      Set(x1 + (x2 >= x1 ? ox : -ox), y1 + (y2 >= y1 ? oy : -oy));
    }
  }
};

void DrawStrokedText(int64_t left, int64_t top, int64_t w, int64_t h, std::string_view text) {
  const Rect clip = gfx::ClipRect();
  if (clip.Empty()) return;
  const bool vert = g.ds.text.direction == kVertDir;
  const int64_t ascent = Px(fonts::kStrokeAscent);
  // The canvas: the text block with a margin for strokes that stick out,
  // limited to the clip rectangle.
  const int64_t margin = 2 + Px(8);
  const int64_t bw = vert ? h : w, bh = vert ? w : h;
  Canvas canvas;
  canvas.area.left = static_cast<int>(std::max<int64_t>(left - margin, clip.left));
  canvas.area.top = static_cast<int>(std::max<int64_t>(top - margin, clip.top));
  canvas.area.right = static_cast<int>(std::min<int64_t>(left + bw + margin, clip.right));
  canvas.area.bottom = static_cast<int>(std::min<int64_t>(top + bh + margin, clip.bottom));
  if (canvas.area.Empty()) return;
  canvas.bits.assign(static_cast<size_t>(canvas.area.right - canvas.area.left + 1) *
                         (canvas.area.bottom - canvas.area.top + 1),
                     0);
  int64_t pen = 0;  // font units from the start of the text
  for (char ch : text) {
    const fonts::StrokeGlyph& glyph = StrokeGlyphOf(static_cast<uint8_t>(ch));
    const int64_t origin = Px(pen);
    auto place = [&](int gx, int gy, int64_t& px, int64_t& py) {
      const int64_t ox = Px(gx), oy = Px(gy);
      if (vert) {
        px = left + ascent + oy;
        py = top + w - 1 - origin - ox;
      } else {
        px = left + origin + ox;
        py = top + ascent + oy;
      }
    };
    bool pen_down = false;
    int64_t lx = 0, ly = 0;
    for (int k = 0; k < glyph.count; ++k) {
      const int gx = fonts::kStrokePoints[2 * (glyph.start + k)];
      const int gy = fonts::kStrokePoints[2 * (glyph.start + k) + 1];
      if (gx == fonts::kPenUp) {
        pen_down = false;
        continue;
      }
      int64_t px, py;
      place(gx, gy, px, py);
      if (pen_down) canvas.Line(lx, ly, px, py);
      lx = px;
      ly = py;
      pen_down = true;
    }
    pen += glyph.advance;
  }
  const uint8_t color = static_cast<uint8_t>(g.ds.color);
  const bool xor_mode = g.ds.write_mode == kXorPut;
  const int cw = canvas.area.right - canvas.area.left + 1;
  for (int y = canvas.area.top; y <= canvas.area.bottom; ++y) {
    const uint8_t* src = &canvas.bits[static_cast<size_t>(y - canvas.area.top) * cw];
    uint8_t* dst = &g.fb[static_cast<size_t>(y) * g.width + canvas.area.left];
    for (int i = 0; i < cw; ++i) {
      if (src[i]) dst[i] = xor_mode ? static_cast<uint8_t>(dst[i] ^ color) : color;
    }
  }
}

void DrawText(int64_t x, int64_t y, std::string_view text) {
  if (text.empty()) return;
  const int64_t w = WidthOf(text), h = HeightOf();
  int64_t left, top;
  BlockOrigin(x, y, w, h, left, top);
  if (Stroked()) {
    DrawStrokedText(left, top, w, h, text);
  } else {
    DrawBitmapText(left, top, w, text);
  }
  gfx::Touch();
  if (g.record) {
    // Strokes may stick out of the block as far as the canvas reaches.
    const bool vert = g.ds.text.direction == kVertDir;
    const int64_t margin = Stroked() ? 2 + Px(8) : 0;
    const int64_t bw = vert ? h : w, bh = vert ? w : h;
    auto at = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -1, 1 << 20)); };
    gfx::NoteText(
        x, y,
        Rect{at(left - margin), at(top - margin), at(left + bw + margin), at(top + bh + margin)},
        text);
  }
}

int Saturate(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

void OutTextXY(int x, int y, std::string_view text) {
  if (!g.active) return;
  const int64_t ax = int64_t{g.ds.viewport.left} + x, ay = int64_t{g.ds.viewport.top} + y;
  gfx::RecordText(Saturate(ax), Saturate(ay), text);
  DrawText(ax, ay, text);
}

void OutText(std::string_view text) {
  OutTextXY(g.ds.cp_x, g.ds.cp_y, text);
  if (g.ds.text.horiz == kLeftText && g.ds.text.direction == kHorizDir) {
    g.ds.cp_x = Saturate(int64_t{g.ds.cp_x} + WidthOf(text));
  }
}

int TextWidth(std::string_view text) {
  return Saturate(WidthOf(text));
}
int TextHeight(std::string_view) {
  return Saturate(HeightOf());
}

}  // namespace platform
