// Writes the record of svg_record.cpp as an SVG document, one SVG unit a
// screen pixel, the viewBox the recorded area in screen coordinates.
// Index: numbers and the document; replays on a scratch screen; lines as
// bands; the other ops; RecordedSvg.
//
// A line of the screen is the pixels round(i * dmin / n) minor steps off its
// start (halves away from it). Its band is the parallelogram one pixel high
// (wide) around the exact line, with vertical (horizontal) ends at the pixel
// edges: a renderer that samples pixel centres fills exactly the line's
// pixels. Where the exact line passes half-way between two pixels the band
// is moved a little off the start, so that the one the screen took is inside.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <string>
#include <tuple>

#include "platform/svg_picture.h"
#include "platform/svg_record.h"

namespace platform {

using gfx::g;
using gfx::Rect;
using svg::Op;
using svg::OpKind;
using svg::Record;

namespace {

// --- Numbers and the document --------------------------------------------------------

// At most four decimals: far finer than any renderer places an edge.
void Num(std::string& out, double v) {
  long long q = std::llround(v * 10000.0);
  if (q < 0) {
    out += '-';
    q = -q;
  }
  out += std::to_string(q / 10000);
  if (const long long f = q % 10000) {
    char digits[8];
    std::snprintf(digits, sizeof digits, ".%04lld", f);
    std::string_view s(digits);
    while (s.back() == '0') s.remove_suffix(1);
    out += s;
  }
}

std::string Colour(int c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(ColorRGB(c) & 0xFFFFFFu));
  return text;
}

void RectPath(std::string& d, int x, int y, int w, int h) {
  d += 'M';
  d += std::to_string(x);
  d += ' ';
  d += std::to_string(y);
  d += 'h';
  d += std::to_string(w);
  d += 'v';
  d += std::to_string(h);
  d += 'h';
  d += std::to_string(-w);
  d += 'z';
}

class Writer {
 public:
  // Path data of whole pixels filled with `fill`; consecutive data of one
  // fill make one path.
  void Piece(const std::string& fill, std::string_view d) {
    if (d.empty()) return;
    if (fill != fill_ || group_ != 0) {
      Flush();
      fill_ = fill;
      group_ = 0;
    }
    d_ += d;
  }
  // A slanted band of a line. The scan converter that fills shapes with
  // slanted edges without anti-aliasing closes a gap of one pixel between
  // two spans of a row of one path, and the corners of bands make such
  // spans: bands share a path only when they are of one group, the bands of
  // one steep line, which never share a row.
  void Band(const std::string& fill, std::string_view d, long group) {
    if (fill != fill_ || group != group_) {
      Flush();
      fill_ = fill;
      group_ = group;
    }
    d_ += d;
  }
  long NewGroup() { return ++groups_; }
  void Element(std::string_view e) {
    Flush();
    body_ += e;
  }
  // The fill of an 8x8 pattern aligned to the screen: bits 1 in colour, 0 in colour 0.
  std::string PatternFill(const uint8_t rows[8], int colour) {
    std::array<uint8_t, 9> key{};
    std::copy(rows, rows + 8, key.begin());
    key[8] = static_cast<uint8_t>(colour);
    auto [it, added] = patterns_.emplace(key, patterns_.size());
    const std::string id = "p" + std::to_string(it->second);
    if (added) {
      std::string d;
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          if (!((rows[y] >> (7 - x)) & 1)) continue;
          int end = x;
          while (end + 1 < 8 && ((rows[y] >> (6 - end)) & 1)) ++end;
          RectPath(d, x, y, end - x + 1, 1);
          x = end;
        }
      }
      defs_ += "<pattern id=\"" + id +
               "\" patternUnits=\"userSpaceOnUse\" width=\"8\" height=\"8\"><path fill=\"" +
               Colour(0) + "\" d=\"M0 0h8v8h-8z\"/><path fill=\"" + Colour(colour) + "\" d=\"" + d +
               "\"/></pattern>\n";
    }
    return "url(#" + id + ")";
  }
  std::string ClipId(const Rect& r) {
    auto [it, added] =
        clips_.emplace(std::make_tuple(r.left, r.top, r.right, r.bottom), clips_.size());
    const std::string id = "c" + std::to_string(it->second);
    if (added) {
      std::string d;
      RectPath(d, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1);
      defs_ += "<clipPath id=\"" + id + "\"><path d=\"" + d + "\"/></clipPath>\n";
    }
    return id;
  }
  std::string Document(const Rect& area) {
    Flush();
    const int w = area.right - area.left + 1, h = area.bottom - area.top + 1;
    // On screens whose pixels are not square the picture keeps the screen's shape.
    int xasp = 10000, yasp = 10000;
    GetAspectRatio(xasp, yasp);
    std::string height;
    Num(height, static_cast<double>(h) * yasp / (xasp > 0 ? xasp : yasp));
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           std::to_string(w) + "\" height=\"" + height + "\" viewBox=\"" +
           std::to_string(area.left) + " " + std::to_string(area.top) + " " + std::to_string(w) +
           " " + std::to_string(h) + "\"";
    if (xasp != yasp) out += " preserveAspectRatio=\"none\"";
    out += ">\n";
    if (!defs_.empty()) out += "<defs>\n" + defs_ + "</defs>\n";
    out += body_;
    out += "</svg>\n";
    return out;
  }

 private:
  void Flush() {
    if (!d_.empty()) body_ += "<path fill=\"" + fill_ + "\" d=\"" + d_ + "\"/>\n";
    d_.clear();
  }
  std::string defs_, body_, fill_, d_;
  long group_ = 0, groups_ = 0;  // the open path's group of bands (0: whole pixels)
  std::map<std::array<uint8_t, 9>, size_t> patterns_;
  std::map<std::tuple<int, int, int, int>, size_t> clips_;
};

struct Run {
  int y, x0, x1;
};

// Runs of one fill, those of equal columns on consecutive rows as one rectangle.
void EmitRuns(Writer& w, std::vector<Run>& runs, const std::string& fill) {
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
    return std::tie(a.x0, a.x1, a.y) < std::tie(b.x0, b.x1, b.y);
  });
  std::string d;
  for (size_t i = 0; i < runs.size();) {
    size_t j = i + 1;
    while (j < runs.size() && runs[j].x0 == runs[i].x0 && runs[j].x1 == runs[i].x1 &&
           runs[j].y == runs[j - 1].y + 1)
      ++j;
    RectPath(d, runs[i].x0, runs[i].y, runs[i].x1 - runs[i].x0 + 1, runs[j - 1].y - runs[i].y + 1);
    i = j;
  }
  w.Piece(fill, d);
}

// The pixels of box whose colour(x, y) is not negative, in their colours.
template <typename ColourAt>
void EmitPixels(Writer& w, const Rect& box, ColourAt colour_at) {
  std::array<std::vector<Run>, 16> by_colour;
  for (int y = box.top; y <= box.bottom; ++y) {
    for (int x = box.left; x <= box.right; ++x) {
      const int c = colour_at(x, y);
      if (c < 0) continue;
      int end = x;
      while (end < box.right && colour_at(end + 1, y) == c) ++end;
      by_colour[static_cast<size_t>(c & 15)].push_back(Run{y, x, end});
      x = end;
    }
  }
  for (size_t c = 0; c < by_colour.size(); ++c)
    if (!by_colour[c].empty()) EmitRuns(w, by_colour[c], Colour(static_cast<int>(c)));
}

std::string FillOf(Writer& w, const FillSettings& f) {
  const uint8_t* rows = gfx::FillPatternOf(f);
  bool all = true, none = true;
  for (int y = 0; y < 8; ++y) {
    all = all && rows[y] == 0xFF;
    none = none && rows[y] == 0;
  }
  if (all) return Colour(f.color);
  if (none || f.color == 0) return Colour(0);
  return w.PatternFill(rows, f.color);
}

// --- Replays on a scratch screen -----------------------------------------------------

// Puts a screen-sized buffer in place of the framebuffer while replays draw
// on it; the screen, the drawing state and the transcript stay as they were.
class ScratchScreen {
 public:
  explicit ScratchScreen(std::vector<uint8_t>& pixels)
      : pixels_(pixels), ds_(g.ds), generation_(g.generation), record_(g.record) {
    pixels_.resize(g.fb.size());
    std::swap(g.fb, pixels_);
    g.record = false;
    g.quiet = true;
  }
  ~ScratchScreen() {
    std::swap(g.fb, pixels_);
    g.ds = ds_;
    g.generation = generation_;
    g.record = record_;
    g.quiet = false;
  }
  ScratchScreen(const ScratchScreen&) = delete;
  ScratchScreen& operator=(const ScratchScreen&) = delete;

 private:
  std::vector<uint8_t>& pixels_;
  DrawState ds_;
  uint64_t generation_;
  bool record_;
};

// Draws one op again; with a marker colour (>= 0) its pixels in that colour
// and in copy mode, to see which pixels it sets.
void ReplayOp(const Record& r, const Op& op, int marker) {
  const int w = g.width;
  switch (op.kind) {
    case OpKind::kPixel:
      g.fb[static_cast<size_t>(op.b) * w + op.a] = static_cast<uint8_t>(op.color);
      return;
    case OpKind::kPixels: {
      const uint8_t* src = &r.bytes[op.data];
      const int bw = op.box.right - op.box.left + 1;
      for (int y = op.box.top; y <= op.box.bottom; ++y, src += bw)
        std::copy(src, src + bw, &g.fb[static_cast<size_t>(y) * w + op.box.left]);
      return;
    }
    case OpKind::kClear:
      for (int y = op.box.top; y <= op.box.bottom; ++y)
        std::fill_n(&g.fb[static_cast<size_t>(y) * w + op.box.left], op.box.right - op.box.left + 1,
                    0);
      return;
    default:
      break;
  }
  g.ds = r.states[op.state];
  if (marker >= 0) {
    g.ds.color = marker;
    g.ds.write_mode = kCopyPut;
  }
  switch (op.kind) {
    case OpKind::kLine:
      Line(op.a, op.b, op.c, op.d);
      break;
    case OpKind::kRectangle:
      Rectangle(op.a, op.b, op.c, op.d);
      break;
    case OpKind::kBar:
      Bar(op.a, op.b, op.c, op.d);
      break;
    case OpKind::kStrokes:
      DrawStrokes({&r.strokes[op.data], op.count}, op.color);
      break;
    case OpKind::kArc:
      Ellipse(op.a, op.b, op.c, op.d, op.e, op.f);
      break;
    case OpKind::kFlood:
      g.ds.viewport = ViewPort{0, 0, g.width - 1, g.height - 1, true};
      for (uint32_t i = 0; i < op.count; ++i) {
        const gfx::SpanRow& s = r.spans[op.data + i];
        Bar(s.x0, s.y, s.x1, s.y);
      }
      break;
    case OpKind::kText:
      OutTextXY(op.a, op.b,
                std::string_view(reinterpret_cast<const char*>(&r.bytes[op.data]), op.count));
      break;
    default:
      break;
  }
}

// The pixels one op sets by itself, from a replay on a blank scratch screen.
class Isolated {
 public:
  // mask[(y - box.top) * width + x - box.left] for the pixels of op.box.
  std::vector<bool> Mask(const Record& r, const Op& op) {
    {
      const ScratchScreen scratch(pixels_);
      std::fill(g.fb.begin(), g.fb.end(), 0);
      ReplayOp(r, op, g.max_color);
    }
    const Rect& b = op.box;
    const int bw = b.right - b.left + 1;
    std::vector<bool> mask(static_cast<size_t>(bw) * (b.bottom - b.top + 1));
    for (int y = b.top; y <= b.bottom; ++y)
      for (int x = b.left; x <= b.right; ++x)
        mask[static_cast<size_t>(y - b.top) * bw + (x - b.left)] =
            pixels_[static_cast<size_t>(y) * g.width + x] != 0;
    return mask;
  }

 private:
  std::vector<uint8_t> pixels_;
};

int ScreenPixel(int x, int y) {
  return g.fb[static_cast<size_t>(y) * g.width + x];
}

// The pixels an op sets by itself, in its colour, or where it drew by
// exclusive-or in what it left on the screen.
void EmitIsolated(Writer& w, Isolated& iso, const Record& r, const Op& op, int colour,
                  bool xor_op) {
  const std::vector<bool> mask = iso.Mask(r, op);
  const Rect& b = op.box;
  const int bw = b.right - b.left + 1;
  EmitPixels(w, b, [&](int x, int y) {
    if (!mask[static_cast<size_t>(y - b.top) * bw + (x - b.left)]) return -1;
    return xor_op ? ScreenPixel(x, y) : colour;
  });
}

// --- Lines as bands --------------------------------------------------------------------

// A thin line's pixels 0..n along its major axis, as the line primitive
// steps them: pixel i lies at maj0 + smaj * i along the major axis and at
// min0 + smin * round(i * dmin / n) (halves away from the start) across it.
struct LineSteps {
  bool xmajor = true;
  int64_t n = 0, dmin = 0, maj0 = 0, min0 = 0;
  int smaj = 1, smin = 1;
};

LineSteps StepsOf(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  const int64_t dx = x2 >= x1 ? x2 - x1 : x1 - x2;
  const int64_t dy = y2 >= y1 ? y2 - y1 : y1 - y2;
  LineSteps s;
  s.xmajor = dx >= dy;
  s.n = s.xmajor ? dx : dy;
  s.dmin = s.xmajor ? dy : dx;
  s.maj0 = s.xmajor ? x1 : y1;
  s.min0 = s.xmajor ? y1 : x1;
  s.smaj = (s.xmajor ? x2 >= x1 : y2 >= y1) ? 1 : -1;
  s.smin = (s.xmajor ? y2 >= y1 : x2 >= x1) ? 1 : -1;
  return s;
}

// One thin line of the screen (absolute end points) as bands over its runs
// of visible pixels of one colour.
class LineBands {
 public:
  LineBands(int64_t x1, int64_t y1, int64_t x2, int64_t y2) : s_(StepsOf(x1, y1, x2, y2)) {
    slope_ = s_.n > 0 ? static_cast<double>(s_.dmin) / static_cast<double>(s_.n) : 0.0;
  }

  void Emit(Writer& w, uint16_t pattern, int colour, bool xor_mode, const Rect& clip,
            bool skip_first, bool skip_last) {
    // The pixels whose major coordinate lies in the clip.
    const int64_t maj_lo = s_.xmajor ? clip.left : clip.top;
    const int64_t maj_hi = s_.xmajor ? clip.right : clip.bottom;
    const int64_t lo =
        std::max<int64_t>(skip_first ? 1 : 0, s_.smaj > 0 ? maj_lo - s_.maj0 : s_.maj0 - maj_hi);
    const int64_t hi = std::min<int64_t>(skip_last ? s_.n - 1 : s_.n,
                                         s_.smaj > 0 ? maj_hi - s_.maj0 : s_.maj0 - maj_lo);
    run_.colour = -1;
    group_ = w.NewGroup();
    for (int64_t i = lo; i <= hi; ++i) {
      const int64_t q = Offset(i);
      const int64_t maj = s_.maj0 + s_.smaj * i, mn = s_.min0 + s_.smin * q;
      const int x = static_cast<int>(s_.xmajor ? maj : mn),
                y = static_cast<int>(s_.xmajor ? mn : maj);
      int c = -1;
      if (((pattern >> (15 - (i & 15))) & 1) && clip.Contains(x, y))
        c = xor_mode ? ScreenPixel(x, y) : colour;
      // How far the pixel lies off the exact line, in minor steps (-1/2 .. 1/2).
      const double off = static_cast<double>(q) - static_cast<double>(i) * slope_;
      if (c != run_.colour ||
          (c >= 0 && (std::max(run_.hi, off) - std::min(run_.lo, off) > kSpread))) {
        if (run_.colour >= 0) Band(w, i - 1);
        run_ = Run{c, i, off, off};
      }
      run_.lo = std::min(run_.lo, off);
      run_.hi = std::max(run_.hi, off);
    }
    if (run_.colour >= 0) Band(w, hi);
  }

 private:
  // A band keeps its edges at least kMargin from every pixel centre, so that
  // the renderer's rounding of coordinates cannot move a pixel in or out; a
  // run whose pixels lie too unevenly off the line is cut into several bands.
  static constexpr double kMargin = 1.0 / 64;
  static constexpr double kSpread = 1.0 - 2 * kMargin;

  struct Run {
    int colour = -1;
    int64_t from = 0;
    double lo = 0, hi = 0;  // the least and greatest offset of its pixels
  };

  int64_t Offset(int64_t i) const {
    if (s_.n == 0) return 0;
    using Wide = __int128;
    return static_cast<int64_t>((Wide{2} * i * s_.dmin + s_.n) / (Wide{2} * s_.n));
  }

  // The band over pixels run_.from .. to: the exact line moved by the least
  // shift that leaves every pixel of the run inside by the margin.
  void Band(Writer& w, int64_t to) {
    std::string d;
    if (s_.dmin == 0) {
      // Straight across or down: whole pixels.
      const int64_t a = s_.maj0 + s_.smaj * run_.from, b = s_.maj0 + s_.smaj * to;
      const int lo = static_cast<int>(std::min(a, b)), len = static_cast<int>(std::abs(b - a)) + 1;
      if (s_.xmajor)
        RectPath(d, lo, static_cast<int>(s_.min0), len, 1);
      else
        RectPath(d, static_cast<int>(s_.min0), lo, 1, len);
      w.Piece(Colour(run_.colour), d);
      return;
    }
    const double margin = std::min(kMargin, (1.0 - (run_.hi - run_.lo)) / 2);
    const double shift = std::clamp(0.0, run_.hi - 0.5 + margin, run_.lo + 0.5 - margin);
    const double ta = static_cast<double>(run_.from) - 0.5, tb = static_cast<double>(to) + 0.5;
    const double ua = static_cast<double>(s_.maj0) + 0.5 + s_.smaj * ta;
    const double ub = static_cast<double>(s_.maj0) + 0.5 + s_.smaj * tb;
    const double ma = static_cast<double>(s_.min0) + 0.5 + s_.smin * (ta * slope_ + shift);
    const double mb = static_cast<double>(s_.min0) + 0.5 + s_.smin * (tb * slope_ + shift);
    // The corners in (x, y) order of a pair along and across the line.
    auto pair = [&](double along, double across) {
      Num(d, s_.xmajor ? along : across);
      d += ' ';
      Num(d, s_.xmajor ? across : along);
    };
    d += 'M';
    pair(ua, ma - 0.5);
    d += 'l';
    pair(ub - ua, mb - ma);
    d += s_.xmajor ? "v1l" : "h1l";
    pair(ua - ub, ma - mb);
    d += 'z';
    w.Band(Colour(run_.colour), d, s_.xmajor ? w.NewGroup() : group_);
  }

  LineSteps s_;
  double slope_ = 0;
  Run run_;
  long group_ = 0;
};

// A line in the drawing state st (absolute end points): thick lines are three
// thin ones side by side across the main direction.
void EmitStyledLine(Writer& w, const DrawState& st, const Rect& clip, int64_t x1, int64_t y1,
                    int64_t x2, int64_t y2, bool skip_first = false, bool skip_last = false) {
  const bool thick = st.line.thickness == kThickWidth;
  const bool xmajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
  for (int off = thick ? -1 : 0; off <= (thick ? 1 : 0); ++off) {
    const int64_t ox = xmajor ? 0 : off, oy = xmajor ? off : 0;
    LineBands(x1 + ox, y1 + oy, x2 + ox, y2 + oy)
        .Emit(w, st.line.pattern, st.color, st.write_mode == kXorPut, clip, skip_first, skip_last);
  }
}

// --- The other ops -------------------------------------------------------------------------

void EmitArc(Writer& w, Isolated& iso, const Record& r, const Op& op, const DrawState& st,
             const Rect& clip) {
  const int64_t cx = st.viewport.left + int64_t{op.a}, cy = st.viewport.top + int64_t{op.b};
  const int64_t rx = op.e, ry = op.f;
  const int s = ((op.c % 360) + 360) % 360;
  int span = (((op.d - op.c) % 360) + 360) % 360;
  if (span == 0 && op.d != op.c) span = 360;
  // Too small to be drawn as a curve: its pixels.
  if (rx < 2 || ry < 2 || span == 0) {
    EmitIsolated(w, iso, r, op, st.color, false);
    return;
  }
  const double ox = static_cast<double>(cx) + 0.5, oy = static_cast<double>(cy) + 0.5;
  const double frx = static_cast<double>(rx), fry = static_cast<double>(ry);
  std::string e = "<path fill=\"none\" stroke=\"" + Colour(st.color) + "\" stroke-width=\"" +
                  (st.line.thickness == kThickWidth ? "3" : "1") + "\"";
  const Rect whole{static_cast<int>(cx - rx - 2), static_cast<int>(cy - ry - 2),
                   static_cast<int>(cx + rx + 2), static_cast<int>(cy + ry + 2)};
  if (!(whole.left >= clip.left && whole.top >= clip.top && whole.right <= clip.right &&
        whole.bottom <= clip.bottom))
    e += " clip-path=\"url(#" + w.ClipId(clip) + ")\"";
  e += " d=\"M";
  auto point = [&](double degrees) {
    const double t = degrees * (3.14159265358979323846 / 180.0);
    Num(e, ox + frx * std::cos(t));
    e += ' ';
    Num(e, oy - fry * std::sin(t));
  };
  auto arc_to = [&](double degrees, bool large) {
    e += 'A';
    Num(e, frx);
    e += ' ';
    Num(e, fry);
    e += large ? " 0 1 0 " : " 0 0 0 ";
    point(degrees);
  };
  point(s);
  if (span == 360) {
    arc_to(s + 180, false);
    arc_to(s + 360, false);
    e += 'z';
  } else {
    arc_to(s + span, span > 180);
  }
  e += "\"/>\n";
  w.Element(e);
}

void Emit(Writer& w, Isolated& iso, const Record& r, const Op& op) {
  if (op.kind == OpKind::kPixels) {
    const int bw = op.box.right - op.box.left + 1;
    const uint8_t* pixels = &r.bytes[op.data];
    EmitPixels(w, op.box, [&](int x, int y) {
      return static_cast<int>(pixels[static_cast<size_t>(y - op.box.top) * bw + (x - op.box.left)]);
    });
    return;
  }
  if (op.kind == OpKind::kClear) {
    std::string d;
    RectPath(d, op.box.left, op.box.top, op.box.right - op.box.left + 1,
             op.box.bottom - op.box.top + 1);
    w.Piece(Colour(0), d);
    return;
  }
  const DrawState& st = r.states[op.state];
  const Rect clip = gfx::Intersect(gfx::ClipRectOf(st.viewport), r.area);
  const int64_t vx = st.viewport.left, vy = st.viewport.top;
  switch (op.kind) {
    case OpKind::kLine:
      EmitStyledLine(w, st, clip, vx + op.a, vy + op.b, vx + op.c, vy + op.d);
      break;
    case OpKind::kRectangle: {
      const int64_t l = vx + op.a, t = vy + op.b, rr = vx + op.c, b = vy + op.d;
      if (l == rr || t == b) {
        EmitStyledLine(w, st, clip, l, t, rr, b);
      } else {
        EmitStyledLine(w, st, clip, l, t, rr, t);
        EmitStyledLine(w, st, clip, l, b, rr, b);
        EmitStyledLine(w, st, clip, l, t, l, b, true, true);
        EmitStyledLine(w, st, clip, rr, t, rr, b, true, true);
      }
      break;
    }
    case OpKind::kStrokes:
      for (uint32_t i = 0; i < op.count; ++i) {
        const Stroke& s = r.strokes[op.data + i];
        if (!s.dot) {
          EmitStyledLine(w, st, clip, vx + s.x0, vy + s.y0, vx + s.x1, vy + s.y1);
        } else if (clip.Contains(vx + s.x1, vy + s.y1)) {
          std::string d;
          RectPath(d, static_cast<int>(vx + s.x1), static_cast<int>(vy + s.y1), 1, 1);
          w.Piece(Colour(op.color), d);
        }
      }
      break;
    case OpKind::kBar: {
      std::string d;
      RectPath(d, op.box.left, op.box.top, op.box.right - op.box.left + 1,
               op.box.bottom - op.box.top + 1);
      w.Piece(FillOf(w, st.fill), d);
      break;
    }
    case OpKind::kFlood: {
      std::vector<Run> runs;
      for (uint32_t i = 0; i < op.count; ++i) {
        const gfx::SpanRow& s = r.spans[op.data + i];
        if (s.y < r.area.top || s.y > r.area.bottom) continue;
        const int x0 = std::max(s.x0, r.area.left), x1 = std::min(s.x1, r.area.right);
        if (x0 <= x1) runs.push_back(Run{s.y, x0, x1});
      }
      EmitRuns(w, runs, FillOf(w, st.fill));
      break;
    }
    case OpKind::kArc:
      EmitArc(w, iso, r, op, st, clip);
      break;
    case OpKind::kText:
      EmitIsolated(w, iso, r, op, st.color, op.xor_op);
      break;
    default:
      break;
  }
}

}  // namespace

// --- RecordedSvg ---------------------------------------------------------------------------

std::string RecordedSvg(SvgStats* stats) {
  const Record& r = svg::TheRecord();
  if (!g.active || !g.record || r.area.Empty()) return "";
  // What the record gives when drawn again: where it differs from the
  // screen, the screen's pixels go on top.
  std::vector<uint8_t> model;
  {
    const ScratchScreen scratch(model);
    std::fill(g.fb.begin(), g.fb.end(), 0);
    for (const Op& op : r.ops) ReplayOp(r, op, -1);
  }
  Writer w;
  Isolated iso;
  for (size_t i = 0; i < r.ops.size();) {
    if (r.ops[i].kind != OpKind::kPixel) {
      Emit(w, iso, r, r.ops[i]);
      ++i;
      continue;
    }
    // Pixels of one colour in a row of ops: one path of their runs.
    std::vector<std::pair<int, int>> points;  // (y, x)
    size_t j = i;
    for (; j < r.ops.size() && r.ops[j].kind == OpKind::kPixel && r.ops[j].color == r.ops[i].color;
         ++j)
      points.emplace_back(r.ops[j].b, r.ops[j].a);
    std::sort(points.begin(), points.end());
    std::vector<Run> runs;
    for (const auto& [y, x] : points) {
      if (!runs.empty() && runs.back().y == y && runs.back().x1 + 1 >= x)
        runs.back().x1 = std::max(runs.back().x1, x);
      else
        runs.push_back(Run{y, x, x});
    }
    EmitRuns(w, runs, Colour(r.ops[i].color));
    i = j;
  }
  size_t repaired = 0;
  for (int y = r.area.top; y <= r.area.bottom; ++y)
    for (int x = r.area.left; x <= r.area.right; ++x)
      repaired += model[static_cast<size_t>(y) * g.width + x] != ScreenPixel(x, y);
  if (repaired > 0) {
    EmitPixels(w, r.area, [&](int x, int y) {
      const int screen = ScreenPixel(x, y);
      return model[static_cast<size_t>(y) * g.width + x] == screen ? -1 : screen;
    });
  }
  if (stats) {
    stats->ops = r.ops.size();
    stats->repaired_pixels = repaired;
  }
  return w.Document(r.area);
}

}  // namespace platform
