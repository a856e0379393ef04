// Shared by the files of the graphics layer (graphics.cpp, raster.cpp,
// text.cpp, png.cpp, fonts_data.cpp, the picture recorder svg_*.cpp); nothing
// outside src/platform includes it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/graphics.h"

namespace platform {

namespace fonts {
// One glyph of the stroked font: points kStrokePoints[2*start ...], count
// points, and the advance in font units.
struct StrokeGlyph {
  uint16_t start;
  uint16_t count;
  uint8_t advance;
};
constexpr int8_t kPenUp = -128;
// Font units above the baseline to the top of the capitals (no glyph is
// taller), and below it to the lowest descender.
constexpr int kStrokeAscent = 21;
constexpr int kStrokeDescent = 7;

extern const uint8_t kBitmap8x8[256][8];
extern const int8_t kStrokePoints[];
extern const StrokeGlyph kStrokeGlyphs[96];  // codes 32..127
}  // namespace fonts

namespace gfx {

// Absolute screen rectangle, inclusive; empty when right < left or bottom < top.
struct Rect {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool Empty() const { return right < left || bottom < top; }
  bool Contains(int64_t x, int64_t y) const {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
};

// The whole state of the graphics layer.
struct GraphState {
  bool active = false;
  int16_t driver = 0, mode = 0;
  int width = 0, height = 0;
  int max_color = 15;
  int xasp = 10000;
  std::vector<uint8_t> fb;
  uint8_t palette[16] = {};
  DrawState ds;
  uint64_t generation = 0;
  std::vector<DrawnText> transcript;
  size_t transcript_base = 0;  // entries dropped from the front so far
  bool record = false;         // drawing that reaches the recorded area is noted (svg_record.cpp)
  bool quiet = false;          // the recorder replays: texts go to no transcript
};
extern GraphState g;

// A colour as drawn in the current mode: any non-zero colour is 1 on the
// two-colour modes, the low four bits otherwise.
inline int MapColor(int c) {
  return g.max_color == 1 ? (c != 0 ? 1 : 0) : (c & 15);
}

// The rectangle drawing is limited to: the viewport with clipping on, the
// screen otherwise; ClipRectOf for a viewport of the current screen.
Rect ClipRect();
Rect ClipRectOf(const ViewPort& viewport);
inline Rect Intersect(const Rect& a, const Rect& b) {
  return Rect{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
              a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
}
inline void Touch() {
  ++g.generation;
}

// Thin line in absolute coordinates with a pattern (bit 15 first), clipped
// to `clip`. skip_first/skip_last leave out the end pixels (rectangle corners).
void LineAbs(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint16_t pattern, int color,
             bool xor_mode, const Rect& clip, bool skip_first = false, bool skip_last = false);

// The eight rows of a fill's pattern (row 0 first, bit 7 the leftmost pixel).
const uint8_t* FillPatternOf(const FillSettings& fill);

// Appends an entry to the transcript of drawn texts (absolute position).
void RecordText(int x, int y, std::string_view text);

// One row of a flood fill: pixels x0..x1 of row y (absolute).
struct SpanRow {
  int y, x0, x1;
};

// The recorder's notes (svg_record.cpp), called by the primitives after they
// have drawn and only while g.record is set, with the arguments the primitive
// got (viewport-relative unless said otherwise) in the current drawing state.
void NotePixel(int64_t ax, int64_t ay, int color);  // absolute, inside the clip
void NoteLine(int x1, int y1, int x2, int y2);
void NoteRectangle(int left, int top, int right, int bottom);
void NoteBar(int left, int top, int right, int bottom);
void NoteStrokes(std::span<const Stroke> strokes, int dot_color, bool dots);
// An elliptic arc around the absolute centre, radii as drawn.
void NoteArc(int64_t cx, int64_t cy, int start, int end, int64_t rx, int64_t ry);
void NoteFlood(std::span<const SpanRow> spans);
// A text call at absolute (x, y) whose pixels lie in `block` (absolute).
void NoteText(int64_t x, int64_t y, const Rect& block, std::string_view text);
// A screen rectangle saved (absolute top-left) or put (`written` the
// rectangle of the screen it changed).
void NoteGetImage(int64_t x, int64_t y, const Image& image);
void NotePutImage(int64_t x, int64_t y, const Image& image, int op, const Rect& written);
// Pixels set to colour 0 (a cleared viewport or screen).
void NoteClear(const Rect& cleared);
// A mode starts or ends: the recording stops and forgets everything.
void StopRecorder();

}  // namespace gfx
}  // namespace platform
