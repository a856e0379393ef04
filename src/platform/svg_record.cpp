// The recorder behind the SVG picture: the notes the primitives make while
// they draw inside the recorded area. The record stays as short as what the
// screen keeps: a clear of the whole area starts it afresh, exclusive-or drawn
// twice over the same pixels leaves it, and a screen rectangle put back where
// it was saved takes out what was drawn over it meanwhile. It never grows
// past a bound: beyond it the area's pixels replace the record.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/svg_picture.h"
#include "platform/svg_record.h"

namespace platform {

using gfx::g;
using gfx::Rect;

namespace svg {
namespace {

// Past any of these the record becomes the area's pixels.
constexpr size_t kMaxOps = 200000;
constexpr size_t kMaxStrokes = 2000000;
constexpr size_t kMaxSpans = 1000000;
constexpr size_t kMaxBytes = size_t{32} << 20;
// Saved rectangles remembered, and how far back exclusive-or looks for its twin.
constexpr size_t kMaxSaves = 32;
constexpr size_t kCancelReach = 1024;

Record rec;

bool SameState(const DrawState& a, const DrawState& b) {
  const ViewPort &va = a.viewport, &vb = b.viewport;
  return va.left == vb.left && va.top == vb.top && va.right == vb.right && va.bottom == vb.bottom &&
         va.clip == vb.clip && a.color == b.color && a.bkcolor == b.bkcolor &&
         a.write_mode == b.write_mode && a.line.style == b.line.style &&
         a.line.pattern == b.line.pattern && a.line.thickness == b.line.thickness &&
         a.fill.pattern == b.fill.pattern && a.fill.color == b.fill.color &&
         std::memcmp(a.fill.user, b.fill.user, sizeof a.fill.user) == 0 &&
         a.text.font == b.text.font && a.text.direction == b.text.direction &&
         a.text.size == b.text.size && a.text.horiz == b.text.horiz && a.text.vert == b.text.vert;
}

bool Overlap(const Rect& a, const Rect& b) {
  return !gfx::Intersect(a, b).Empty();
}
bool Inside(const Rect& a, const Rect& outer) {
  return a.left >= outer.left && a.top >= outer.top && a.right <= outer.right &&
         a.bottom <= outer.bottom;
}
bool SameRect(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

int Narrow(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, -(int64_t{1} << 30), int64_t{1} << 30));
}
// The rectangle between two corners, widened by `grow`.
Rect Span(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int grow) {
  return Rect{Narrow(std::min(x1, x2) - grow), Narrow(std::min(y1, y2) - grow),
              Narrow(std::max(x1, x2) + grow), Narrow(std::max(y1, y2) + grow)};
}
// What of r the current drawing can reach inside the area.
Rect Reach(const Rect& r) {
  return gfx::Intersect(gfx::Intersect(r, gfx::ClipRect()), rec.area);
}
int ThickGrow() {
  return g.ds.line.thickness == kThickWidth ? 1 : 0;
}

Rect SaveRect(const SavePoint& s) {
  return Span(s.x, s.y, s.x + s.width - 1, s.y + s.height - 1, 0);
}

uint64_t Hash(const std::vector<uint8_t>& bytes) {
  uint64_t h = 1469598103934665603ULL;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ULL;
  return h;
}

void Forget() {
  rec.states.clear();
  rec.ops.clear();
  rec.strokes.clear();
  rec.spans.clear();
  rec.bytes.clear();
  rec.saves.clear();
}

// Whether the bytes of two states before the current position are equal:
// nearly always so when the fields are (the padding between them is copied
// along), and far cheaper to find.
bool SameBytes(const DrawState& a, const DrawState& b) {
  constexpr size_t kWords = offsetof(DrawState, cp_x) / sizeof(uint64_t);
  uint64_t x[kWords], y[kWords];
  std::memcpy(x, &a, sizeof x);
  std::memcpy(y, &b, sizeof y);
  uint64_t differ = 0;
  for (size_t i = 0; i < kWords; ++i) differ |= x[i] ^ y[i];
  return differ == 0 && std::memcmp(reinterpret_cast<const char*>(&a) + sizeof x,
                                    reinterpret_cast<const char*>(&b) + sizeof x,
                                    offsetof(DrawState, cp_x) - sizeof x) == 0;
}

// The current drawing state's index, a new one only when it changed.
uint32_t StateIndex() {
  if (rec.states.empty() ||
      (!SameBytes(rec.states.back(), g.ds) && !SameState(rec.states.back(), g.ds))) {
    rec.states.push_back(g.ds);
    rec.states.back().cp_x = rec.states.back().cp_y = 0;
  }
  return static_cast<uint32_t>(rec.states.size() - 1);
}

// The pixels of box as they are on the screen now, as one op.
void PushPixels(const Rect& box) {
  Op op;
  op.kind = OpKind::kPixels;
  op.box = box;
  op.data = static_cast<uint32_t>(rec.bytes.size());
  for (int y = box.top; y <= box.bottom; ++y) {
    const uint8_t* row = &g.fb[static_cast<size_t>(y) * g.width];
    rec.bytes.insert(rec.bytes.end(), row + box.left, row + box.right + 1);
  }
  op.count = static_cast<uint32_t>(rec.bytes.size() - op.data);
  rec.ops.push_back(op);
}

// The record from the screen's pixels alone.
void Snapshot() {
  Forget();
  PushPixels(rec.area);
}

bool SameStrokes(const Op& x, const Op& y) {
  for (uint32_t i = 0; i < x.count; ++i) {
    const Stroke &a = rec.strokes[x.data + i], &b = rec.strokes[y.data + i];
    if (a.x0 != b.x0 || a.y0 != b.y0 || a.x1 != b.x1 || a.y1 != b.y1 || a.dot != b.dot)
      return false;
  }
  return true;
}

// The settings that shape an exclusive-or op's pixels: lines take no fill
// and no text settings, texts no line settings.
bool SameShaping(OpKind kind, const DrawState& a, const DrawState& b) {
  const ViewPort &va = a.viewport, &vb = b.viewport;
  if (va.left != vb.left || va.top != vb.top || va.right != vb.right || va.bottom != vb.bottom ||
      va.clip != vb.clip || a.color != b.color || a.write_mode != b.write_mode)
    return false;
  if (kind == OpKind::kText)
    return a.text.font == b.text.font && a.text.direction == b.text.direction &&
           a.text.size == b.text.size && a.text.horiz == b.text.horiz && a.text.vert == b.text.vert;
  return a.line.pattern == b.line.pattern && a.line.thickness == b.line.thickness;
}

bool Twins(const Op& x, const Op& y) {
  if (x.kind != y.kind || x.a != y.a || x.b != y.b || x.c != y.c || x.d != y.d || x.e != y.e ||
      x.f != y.f || x.color != y.color || x.count != y.count || !SameRect(x.box, y.box) ||
      !SameShaping(x.kind, rec.states[x.state], rec.states[y.state]))
    return false;
  if (x.kind == OpKind::kStrokes) return SameStrokes(x, y);
  if (x.kind == OpKind::kText)
    return std::memcmp(&rec.bytes[x.data], &rec.bytes[y.data], x.count) == 0;
  return true;
}

void Erase(size_t k) {
  rec.ops.erase(rec.ops.begin() + static_cast<std::ptrdiff_t>(k));
  for (SavePoint& s : rec.saves)
    if (s.index > k) --s.index;
}

// An exclusive-or op whose twin was drawn before with nothing but other
// exclusive-or between them over its pixels (exclusive-or commutes): both go.
// A rectangle saved in between over the same pixels may bring the first one
// back, so the search stops there.
bool Cancel(Op& x) {
  size_t save = rec.saves.size();
  const size_t n = rec.ops.size();
  const size_t stop = n > kCancelReach ? n - kCancelReach : 0;
  for (size_t k = n; k-- > stop;) {
    while (save > 0 && rec.saves[save - 1].index > k) {
      --save;
      if (Overlap(SaveRect(rec.saves[save]), x.box)) return false;
    }
    const Op& y = rec.ops[k];
    if (y.xor_op && Twins(x, y)) {
      // The twin's side data right before x's goes with it.
      if (y.data + y.count == x.data) x.data = y.data;
      Erase(k);
      return true;
    }
    if (!y.xor_op && Overlap(y.box, x.box)) return false;
  }
  return false;
}

bool OverLimits() {
  return rec.ops.size() > kMaxOps || rec.states.size() > kMaxOps ||
         rec.strokes.size() > kMaxStrokes || rec.spans.size() > kMaxSpans ||
         rec.bytes.size() > kMaxBytes;
}

// The side stores with only what the ops hold (cancelled and removed ops
// leave theirs behind).
void Compact() {
  std::vector<Stroke> strokes;
  std::vector<gfx::SpanRow> spans;
  std::vector<uint8_t> bytes;
  for (Op& op : rec.ops) {
    const uint32_t at = op.data;
    switch (op.kind) {
      case OpKind::kStrokes:
        op.data = static_cast<uint32_t>(strokes.size());
        strokes.insert(strokes.end(), rec.strokes.begin() + at,
                       rec.strokes.begin() + at + op.count);
        break;
      case OpKind::kFlood:
        op.data = static_cast<uint32_t>(spans.size());
        spans.insert(spans.end(), rec.spans.begin() + at, rec.spans.begin() + at + op.count);
        break;
      case OpKind::kText:
      case OpKind::kPixels:
        op.data = static_cast<uint32_t>(bytes.size());
        bytes.insert(bytes.end(), rec.bytes.begin() + at, rec.bytes.begin() + at + op.count);
        break;
      default:
        break;
    }
  }
  rec.strokes.swap(strokes);
  rec.spans.swap(spans);
  rec.bytes.swap(bytes);
}

// Past a bound the stores are compacted; still past it, the area's pixels
// replace the record.
void Bound() {
  if (!OverLimits()) return;
  Compact();
  if (OverLimits()) Snapshot();
}

// Adds an op whose side data (if any) was just appended.
void Push(Op op) {
  if (op.xor_op && Cancel(op)) {
    // Its side data is the last of its store.
    if (op.kind == OpKind::kStrokes) rec.strokes.resize(op.data);
    if (op.kind == OpKind::kText) rec.bytes.resize(op.data);
    return;
  }
  rec.ops.push_back(op);
  Bound();
}

Op Made(OpKind kind, const Rect& box, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0) {
  Op op;
  op.kind = kind;
  op.box = box;
  op.state = StateIndex();
  op.a = a;
  op.b = b;
  op.c = c;
  op.d = d;
  return op;
}

bool XorMode() {
  return g.ds.write_mode == kXorPut;
}

// A screen rectangle put back where it was saved, with nothing drawn since
// that reaches out of it: what was drawn inside meanwhile is gone from the
// screen, and so from the record.
bool Restore(int64_t x, int64_t y, const Image& image, const Rect& box) {
  bool hashed = false;
  uint64_t hash = 0;
  for (size_t i = rec.saves.size(); i-- > 0;) {
    const SavePoint& s = rec.saves[i];
    if (s.x != x || s.y != y || s.width != image.width || s.height != image.height) continue;
    if (!hashed) {
      hash = Hash(image.pixels);
      hashed = true;
    }
    if (s.hash != hash) continue;
    const size_t from = s.index;
    for (size_t k = from; k < rec.ops.size(); ++k) {
      const Rect& b = rec.ops[k].box;
      if (Overlap(b, box) && !Inside(b, box)) return false;
    }
    size_t kept = from;
    for (size_t k = from; k < rec.ops.size(); ++k)
      if (!Inside(rec.ops[k].box, box)) rec.ops[kept++] = rec.ops[k];
    rec.ops.resize(kept);
    // Rectangles saved later show a screen the record no longer holds.
    rec.saves.resize(i + 1);
    return true;
  }
  return false;
}

}  // namespace

const Record& TheRecord() {
  return rec;
}

}  // namespace svg

namespace gfx {

using svg::Made;
using svg::Op;
using svg::OpKind;
using svg::rec;

void NotePixel(int64_t ax, int64_t ay, int color) {
  if (!rec.area.Contains(ax, ay)) return;
  Op op;
  op.kind = OpKind::kPixel;
  op.a = static_cast<int32_t>(ax);
  op.b = static_cast<int32_t>(ay);
  op.color = static_cast<uint8_t>(color);
  op.box = Rect{op.a, op.b, op.a, op.b};
  svg::Push(op);
}

// A line or a rectangle's outline between two corners.
void NoteOutline(OpKind kind, int x1, int y1, int x2, int y2) {
  const ViewPort& v = g.ds.viewport;
  const Rect box =
      svg::Reach(svg::Span(int64_t{v.left} + x1, int64_t{v.top} + y1, int64_t{v.left} + x2,
                           int64_t{v.top} + y2, svg::ThickGrow()));
  if (box.Empty()) return;
  Op op = Made(kind, box, x1, y1, x2, y2);
  op.xor_op = svg::XorMode();
  svg::Push(op);
}

void NoteLine(int x1, int y1, int x2, int y2) {
  NoteOutline(OpKind::kLine, x1, y1, x2, y2);
}

void NoteRectangle(int left, int top, int right, int bottom) {
  NoteOutline(OpKind::kRectangle, left, top, right, bottom);
}

void NoteBar(int left, int top, int right, int bottom) {
  const ViewPort& v = g.ds.viewport;
  const Rect box = svg::Reach(svg::Span(int64_t{v.left} + left, int64_t{v.top} + top,
                                        int64_t{v.left} + right, int64_t{v.top} + bottom, 0));
  if (box.Empty()) return;
  // A bar paints every pixel it covers: over the whole area nothing before shows.
  if (svg::SameRect(box, rec.area)) svg::Forget();
  svg::Push(Made(OpKind::kBar, box, left, top, right, bottom));
}

void NoteStrokes(std::span<const Stroke> strokes, int dot_color, bool dots) {
  if (strokes.empty()) return;
  // Dots are put, not combined: only strokes alone are exclusive-or.
  const bool xor_op = svg::XorMode() && !dots;
  const uint8_t dot = static_cast<uint8_t>(MapColor(dot_color));
  const uint32_t data = static_cast<uint32_t>(rec.strokes.size());
  // The next batch of the same curve in the same state lengthens the op before it.
  if (!xor_op && !rec.ops.empty()) {
    Op& last = rec.ops.back();
    if (last.kind == OpKind::kStrokes && !last.xor_op && last.color == dot &&
        last.data + last.count == data && svg::SameBytes(rec.states[last.state], g.ds)) {
      rec.strokes.insert(rec.strokes.end(), strokes.begin(), strokes.end());
      last.count += static_cast<uint32_t>(strokes.size());
      svg::Bound();
      return;
    }
  }
  // The curve plotter's many short strokes: the whole clip stands for their
  // pixels, which costs nothing to find.
  const Rect box = svg::Reach(rec.area);
  if (box.Empty()) return;
  Op op = Made(OpKind::kStrokes, box);
  op.color = dot;
  op.data = data;
  op.count = static_cast<uint32_t>(strokes.size());
  op.xor_op = xor_op;
  rec.strokes.insert(rec.strokes.end(), strokes.begin(), strokes.end());
  svg::Push(op);
}

void NoteArc(int64_t cx, int64_t cy, int start, int end, int64_t rx, int64_t ry) {
  const ViewPort& v = g.ds.viewport;
  const int grow = 1 + svg::ThickGrow();
  const Rect box =
      svg::Reach(svg::Span(cx - rx - grow, cy - ry - grow, cx + rx + grow, cy + ry + grow, 0));
  if (box.Empty()) return;
  Op op = Made(OpKind::kArc, box, static_cast<int32_t>(cx - v.left),
               static_cast<int32_t>(cy - v.top), start, end);
  op.e = static_cast<int32_t>(rx);
  op.f = static_cast<int32_t>(ry);
  svg::Push(op);
}

void NoteFlood(std::span<const SpanRow> spans) {
  if (spans.empty()) return;
  Rect bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (const SpanRow& s : spans) {
    bounds.left = std::min(bounds.left, s.x0);
    bounds.right = std::max(bounds.right, s.x1);
    bounds.top = std::min(bounds.top, s.y);
    bounds.bottom = std::max(bounds.bottom, s.y);
  }
  const Rect box = gfx::Intersect(bounds, rec.area);
  if (box.Empty()) return;
  Op op = Made(OpKind::kFlood, box);
  op.data = static_cast<uint32_t>(rec.spans.size());
  op.count = static_cast<uint32_t>(spans.size());
  rec.spans.insert(rec.spans.end(), spans.begin(), spans.end());
  svg::Push(op);
}

void NoteText(int64_t x, int64_t y, const Rect& block, std::string_view text) {
  const ViewPort& v = g.ds.viewport;
  const Rect box = svg::Reach(block);
  if (box.Empty() || text.empty()) return;
  Op op =
      Made(OpKind::kText, box, static_cast<int32_t>(x - v.left), static_cast<int32_t>(y - v.top));
  op.data = static_cast<uint32_t>(rec.bytes.size());
  op.count = static_cast<uint32_t>(text.size());
  // The bitmap font sets its pixels whatever the write mode.
  op.xor_op = svg::XorMode() && g.ds.text.font == kSmallFont;
  rec.bytes.insert(rec.bytes.end(), text.begin(), text.end());
  svg::Push(op);
}

void NoteGetImage(int64_t x, int64_t y, const Image& image) {
  if (image.width <= 0 || image.height <= 0) return;
  svg::SavePoint s;
  s.x = x;
  s.y = y;
  s.width = image.width;
  s.height = image.height;
  if (!svg::Overlap(svg::SaveRect(s), rec.area)) return;
  s.hash = svg::Hash(image.pixels);
  s.index = rec.ops.size();
  if (rec.saves.size() >= svg::kMaxSaves) rec.saves.erase(rec.saves.begin());
  rec.saves.push_back(s);
}

void NotePutImage(int64_t x, int64_t y, const Image& image, int op, const Rect& written) {
  const Rect box = gfx::Intersect(written, rec.area);
  if (box.Empty()) return;
  if (op == kCopyImage && svg::Restore(x, y, image, box)) return;
  if (svg::SameRect(box, rec.area)) svg::Forget();
  // Whatever the mode, what it left is the screen's pixels now.
  svg::PushPixels(box);
  svg::Bound();
}

void NoteClear(const Rect& cleared) {
  const Rect box = gfx::Intersect(cleared, rec.area);
  if (box.Empty()) return;
  if (svg::SameRect(box, rec.area)) svg::Forget();
  Op op;
  op.kind = OpKind::kClear;
  op.box = box;
  svg::Push(op);
}

void StopRecorder() {
  // The stores keep their room for the next recording.
  svg::Forget();
  rec.area = Rect{};
  g.record = false;
}

}  // namespace gfx

void RecordArea(int left, int top, int right, int bottom) {
  gfx::StopRecorder();
  if (!g.active || left > right || top > bottom || left < 0 || top < 0 || right >= g.width ||
      bottom >= g.height)
    return;
  svg::rec.area = Rect{left, top, right, bottom};
  g.record = true;
  svg::Snapshot();
}

void StopRecording() {
  gfx::StopRecorder();
}

bool Recording() {
  return g.record;
}

size_t RecordedOps() {
  return svg::rec.ops.size();
}

}  // namespace platform
