// The graphics layer's state: modes, palette, drawing settings, framebuffer
// access and the transcript of drawn texts. The primitives are in raster.cpp,
// text output in text.cpp, PNG files in png.cpp.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/backend.h"
#include "platform/graphics_internal.h"

namespace platform {
namespace gfx {

// Holds one drawing state behind free functions that check or map what they are given before
// storing it. InitGraph sizes the framebuffer and resets the settings, and CloseGraph frees the
// pixels and zeroes the size. Drawing coordinates pass through the viewport in g.ds, which stays
// inside the screen while a mode is active because both ways of changing it test it first. Texts
// go into a transcript that neither a mode start nor a close empties, so marks taken earlier stay
// usable.
GraphState g;

Rect ClipRect() {
  return ClipRectOf(g.ds.viewport);
}

// Without clipping the result is still the whole screen, not an unlimited area, so pixels kept
// inside it have a place in the framebuffer. With no mode active the Rect comes back as
// default-constructed.
Rect ClipRectOf(const ViewPort& vp) {
  Rect r;
  if (!g.active) return r;
  if (vp.clip) {
    r.left = std::max(vp.left, 0);
    r.top = std::max(vp.top, 0);
    r.right = std::min(vp.right, g.width - 1);
    r.bottom = std::min(vp.bottom, g.height - 1);
  } else {
    r.left = 0;
    r.top = 0;
    r.right = g.width - 1;
    r.bottom = g.height - 1;
  }
  return r;
}

}  // namespace gfx

using gfx::g;

namespace {

struct ModeInfo {
  int16_t driver, mode;
  int width, height, max_color;
};
constexpr ModeInfo kModes[] = {
    {kDriverCGA, 4, 640, 200, 1},
    {kDriverEGA, 1, 640, 350, 15},
    {kDriverVGA, 2, 640, 480, 15},
    {kDriverHerc, 0, 720, 348, 1},
};

// Palette registers after a mode start: the standard EGA colours.
constexpr uint8_t kDefaultPalette[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

// Transcript entries kept; older ones are dropped in halves.
constexpr size_t kTranscriptLimit = 200000;

// The caller's pattern counts only for kUserBitLn. Feeding a stored pattern back in with its style
// therefore gives the same pattern again, which RestoreDrawState relies on.
uint16_t StylePattern(int style, uint16_t user) {
  switch (style) {
    case kDottedLn:
      return 0xCCCC;
    case kCenterLn:
      return 0xFC78;
    case kDashedLn:
      return 0xF8F8;
    case kUserBitLn:
      return user;
    default:
      return 0xFFFF;
  }
}

// Edges are inclusive, so right may be at most g.width - 1, and a viewport of one pixel is valid.
// With no mode active the width is 0 and every rectangle fails.
bool ValidViewPort(const ViewPort& v) {
  return v.left >= 0 && v.top >= 0 && v.right < g.width && v.bottom < g.height &&
         v.left <= v.right && v.top <= v.bottom;
}

}  // namespace

void DetectGraph(int16_t& driver, int16_t& mode) {
  driver = kDriverVGA;
  mode = 2;
}

// An unknown pair returns before anything is touched, so a running mode survives the refused call.
// The backend is opened last, when size, pixels, palette and settings are in place; if that fails,
// the size and framebuffer are emptied again and no mode is active, even if one was before.
bool InitGraph(int16_t driver, int16_t mode) {
  const ModeInfo* info = nullptr;
  for (const ModeInfo& m : kModes) {
    if (m.driver == driver && m.mode == mode) info = &m;
  }
  if (!info) return false;
  if (g.active) CloseGraph();
  gfx::StopRecorder();
  g.driver = driver;
  g.mode = mode;
  g.width = info->width;
  g.height = info->height;
  g.max_color = info->max_color;
  // Vertical radius factor that keeps circles round on a 4:3 picture.
  g.xasp = static_cast<int>((40000LL * g.height + 3LL * g.width / 2) / (3LL * g.width));
  g.fb.assign(static_cast<size_t>(g.width) * g.height, 0);
  std::memcpy(g.palette, kDefaultPalette, sizeof g.palette);
  g.ds = DrawState{};
  g.ds.viewport = ViewPort{0, 0, g.width - 1, g.height - 1, true};
  g.ds.color = g.max_color;
  g.ds.fill.color = g.max_color;
  g.active = true;
  gfx::Touch();
  if (!CurrentBackend().Open()) {
    g.active = false;
    g.fb.clear();
    g.width = g.height = 0;
    return false;
  }
  return true;
}

// A second call does nothing. Driver, mode, palette and drawing settings keep their last values;
// GetMaxX and GetMaxY give -1 afterwards.
void CloseGraph() {
  if (!g.active) return;
  gfx::StopRecorder();
  CurrentBackend().Close();
  g.active = false;
  g.fb.clear();
  g.fb.shrink_to_fit();
  g.width = g.height = 0;
  gfx::Touch();
}

bool GraphActive() {
  return g.active;
}
int16_t CurrentDriver() {
  return g.driver;
}
int16_t CurrentMode() {
  return g.mode;
}
int GetMaxX() {
  return g.width - 1;
}
int GetMaxY() {
  return g.height - 1;
}
int GetMaxColor() {
  return g.max_color;
}
void GetAspectRatio(int& xasp, int& yasp) {
  xasp = g.xasp;
  yasp = 10000;
}

// --- Palette -----------------------------------------------------------------

void SetPalette(int index, int egaValue) {
  if (index < 0 || index > 15) return;
  g.palette[index] = static_cast<uint8_t>(egaValue & 63);
  gfx::Touch();
}

int GetPaletteRegister(int index) {
  return index < 0 || index > 15 ? 0 : g.palette[index];
}

// Two-colour modes ignore the palette: the result is white or black. Otherwise register value 20
// (binary 010100) has bit 2 set, giving red 0xAA, and bit 4, giving green 0x55, so the colour is
// 0xAA5500. Indices wrap at 16, so 17 reads register 1.
uint32_t ColorRGB(int colorIndex) {
  if (g.max_color == 1) return gfx::MapColor(colorIndex) ? 0xFFFFFFu : 0u;
  // rgbRGB: bits 0..2 blue, green, red at 2/3, bits 3..5 the same at 1/3.
  int v = g.palette[colorIndex & 15];
  auto channel = [v](int hi_bit, int lo_bit) {
    return static_cast<uint32_t>(((v >> hi_bit) & 1) * 0xAA + ((v >> lo_bit) & 1) * 0x55);
  };
  return channel(2, 5) << 16 | channel(1, 4) << 8 | channel(0, 3);
}

// --- Drawing state -------------------------------------------------------------

void SetViewPort(int left, int top, int right, int bottom, bool clip) {
  ViewPort v{left, top, right, bottom, clip};
  // A refused rectangle leaves the current position alone too.
  if (!g.active || !ValidViewPort(v)) return;
  g.ds.viewport = v;
  g.ds.cp_x = g.ds.cp_y = 0;
}

ViewPort GetViewPort() {
  return g.ds.viewport;
}

void ClearViewPort() {
  if (!g.active) return;
  const ViewPort& v = g.ds.viewport;
  for (int y = v.top; y <= v.bottom; ++y) {
    // Each row is cleared in one piece with no bounds test; this depends on the viewport having
    // passed ValidViewPort for the current screen size. The clip flag plays no part.
    std::memset(&g.fb[static_cast<size_t>(y) * g.width + v.left], 0, v.right - v.left + 1);
  }
  g.ds.cp_x = g.ds.cp_y = 0;
  gfx::Touch();
  if (g.record) gfx::NoteClear(gfx::Rect{v.left, v.top, v.right, v.bottom});
}

// The viewport stays as it is, so the current position becomes the viewport's corner, not
// necessarily the screen's.
void ClearDevice() {
  if (!g.active) return;
  std::fill(g.fb.begin(), g.fb.end(), 0);
  g.ds.cp_x = g.ds.cp_y = 0;
  gfx::Touch();
  if (g.record) gfx::NoteClear(gfx::Rect{0, 0, g.width - 1, g.height - 1});
}

void SetColor(int color) {
  g.ds.color = gfx::MapColor(color);
}
int GetColor() {
  return g.ds.color;
}
void SetBkColor(int color) {
  g.ds.bkcolor = gfx::MapColor(color);
}
int GetBkColor() {
  return g.ds.bkcolor;
}

void SetWriteMode(int mode) {
  if (mode == kCopyPut || mode == kXorPut) g.ds.write_mode = mode;
}
int GetWriteMode() {
  return g.ds.write_mode;
}

// Both tests come before the first store, so a bad thickness cannot leave a new style half set.
void SetLineStyle(int style, uint16_t pattern, int thickness) {
  if (style < kSolidLn || style > kUserBitLn) return;
  if (thickness != kNormWidth && thickness != kThickWidth) return;
  g.ds.line.style = style;
  g.ds.line.pattern = StylePattern(style, pattern);
  g.ds.line.thickness = thickness;
}
LineSettings GetLineSettings() {
  return g.ds.line;
}

// Choosing kUserFill here uses the eight bytes last stored by SetFillPattern, or solid 0xFF rows
// if none were set since the mode started.
void SetFillStyle(int pattern, int color) {
  if (pattern < kEmptyFill || pattern > kUserFill) return;
  g.ds.fill.pattern = pattern;
  g.ds.fill.color = gfx::MapColor(color);
}

void SetFillPattern(const uint8_t pattern[8], int color) {
  std::memcpy(g.ds.fill.user, pattern, 8);
  g.ds.fill.pattern = kUserFill;
  g.ds.fill.color = gfx::MapColor(color);
}
FillSettings GetFillSettings() {
  return g.ds.fill;
}

void SetTextStyle(int font, int direction, int size) {
  TextSettings& t = g.ds.text;
  t.font = font == kSmallFont ? kSmallFont : kDefaultFont;
  t.direction = direction == kVertDir ? kVertDir : kHorizDir;
  // The default size depends on the font, so t.font must be set before this line. Negative sizes
  // count as 0, and sizes above 10 become 10.
  if (size <= 0) size = t.font == kSmallFont ? 4 : 1;
  t.size = std::min(size, 10);
}

void SetTextJustify(int horiz, int vert) {
  if (horiz < kLeftText || horiz > kRightText || vert < kBottomText || vert > kTopText) return;
  g.ds.text.horiz = horiz;
  g.ds.text.vert = vert;
}
TextSettings GetTextSettings() {
  return g.ds.text;
}

DrawState SaveDrawState() {
  return g.ds;
}

// Values go through the setters again because the mode may have changed since the save: colours
// are mapped anew, and a viewport with bottom 479 is refused on a 350-line screen, where the
// current one then stays. The viewport is stored directly, and the position is put back as saved.
void RestoreDrawState(const DrawState& s) {
  if (g.active && ValidViewPort(s.viewport)) g.ds.viewport = s.viewport;
  g.ds.color = gfx::MapColor(s.color);
  g.ds.bkcolor = gfx::MapColor(s.bkcolor);
  SetWriteMode(s.write_mode);
  SetLineStyle(s.line.style, s.line.pattern, s.line.thickness);
  // Copied directly because SetFillStyle takes no pattern bytes.
  std::memcpy(g.ds.fill.user, s.fill.user, 8);
  SetFillStyle(s.fill.pattern, s.fill.color);
  SetTextStyle(s.text.font, s.text.direction, s.text.size);
  SetTextJustify(s.text.horiz, s.text.vert);
  g.ds.cp_x = s.cp_x;
  g.ds.cp_y = s.cp_y;
}

// --- Current position ---------------------------------------------------------

void MoveTo(int x, int y) {
  // Not limited to the viewport or screen; a position outside is kept as given.
  g.ds.cp_x = x;
  g.ds.cp_y = y;
}
void MoveRel(int dx, int dy) {
  g.ds.cp_x += dx;
  g.ds.cp_y += dy;
}
int GetX() {
  return g.ds.cp_x;
}
int GetY() {
  return g.ds.cp_y;
}

// --- Framebuffer and transcript --------------------------------------------------

int ScreenWidth() {
  return g.width;
}
int ScreenHeight() {
  return g.height;
}
// The pointer is good only until the next InitGraph or CloseGraph, which may reallocate or free
// the pixels.
const uint8_t* FrameBuffer() {
  return g.fb.empty() ? nullptr : g.fb.data();
}
uint64_t FrameGeneration() {
  return g.generation;
}

// Counts dropped entries as well, so a mark never shifts when old texts are discarded.
size_t TranscriptMark() {
  return g.transcript_base + g.transcript.size();
}

std::vector<DrawnText> TranscriptSince(size_t mark) {
  // With 100000 entries dropped, mark 100050 starts at index 50. A mark older than the oldest kept
  // entry starts at index 0, and the dropped texts are not reported.
  size_t from = mark < g.transcript_base ? 0 : mark - g.transcript_base;
  if (from >= g.transcript.size()) return {};
  return std::vector<DrawnText>(g.transcript.begin() + static_cast<std::ptrdiff_t>(from),
                                g.transcript.end());
}

namespace gfx {
// Texts passed while g.quiet is set are not stored and do not advance the marks.
void RecordText(int x, int y, std::string_view text) {
  if (g.quiet) return;
  if (g.transcript.size() >= kTranscriptLimit) {
    // At 200000 entries the oldest 100000 go and the base rises by as many, so TranscriptMark
    // stays at the same number. Dropping half at once spares moving the whole vector for each new
    // text.
    size_t drop = kTranscriptLimit / 2;
    g.transcript.erase(g.transcript.begin(),
                       g.transcript.begin() + static_cast<std::ptrdiff_t>(drop));
    g.transcript_base += drop;
  }
  g.transcript.push_back(DrawnText{x, y, g.ds.color, std::string(text)});
}
}  // namespace gfx

}  // namespace platform
