// The raster graphics layer: an 8-bit indexed framebuffer with the drawing
// primitives of the old display adapters (CGA, EGA, VGA, Hercules).
//
// Semantics the rest of the program relies on:
// - All drawing coordinates are relative to the current viewport; with clipping
//   on, nothing is drawn outside it. End points of lines are inclusive.
// - Colours are palette indices 0..GetMaxColor(); on two-colour modes any
//   non-zero colour draws as 1.
// - The palette holds 16 registers of 6-bit EGA values (rgbRGB bits), mapped to
//   RGB the standard EGA way; only the low six bits of a value count.
// - Text is single-byte code page 1125. Font 0 is the 8x8 bitmap font (size
//   1 or 2), font 2 the small stroked font (sizes 4 and 5 are used).
// - Every OutText/OutTextXY call is appended to a transcript (screen position,
//   colour, bytes) that the headless driver reads.
//
// All state lives in one struct inside graphics.cpp, reset by InitGraph.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Driver and mode numbers as the program stores and compares them.
enum : int16_t {
  kDetect = 0,
  kDriverCGA = 1,   // mode 4: 640x200, two colours
  kDriverEGA = 3,   // mode 1: 640x350, sixteen colours
  kDriverHerc = 7,  // mode 0: 720x348, two colours
  kDriverVGA = 9,   // mode 2: 640x480, sixteen colours
};

// Auto-detection: gives VGA (driver 9, mode 2) on this system.
void DetectGraph(int16_t& driver, int16_t& mode);
// Starts a mode; false for an unknown driver/mode pair. Clears the screen to
// colour 0, resets palette, viewport (full screen, clipping on) and all
// drawing settings.
bool InitGraph(int16_t driver, int16_t mode);
void CloseGraph();
bool GraphActive();
int16_t CurrentDriver();
int16_t CurrentMode();

int GetMaxX();
int GetMaxY();
int GetMaxColor();
// Pixel aspect ratio as x/y (yasp is 10000): circles and arcs take their
// vertical radius as radius * xasp / yasp, so they look round on the 4:3
// picture of every mode (VGA 10000, EGA 7292, Hercules 6444, CGA 4167).
void GetAspectRatio(int& xasp, int& yasp);

// --- Palette ----------------------------------------------------------------
// Sets palette register index (0..15) to an EGA colour value (low 6 bits).
void SetPalette(int index, int egaValue);
int GetPaletteRegister(int index);
// RGB (0xRRGGBB) shown for a pixel of the given colour index in the current mode.
uint32_t ColorRGB(int colorIndex);

// --- Drawing state ----------------------------------------------------------
struct ViewPort {
  int left = 0, top = 0, right = 0, bottom = 0;  // absolute screen coordinates, inclusive
  bool clip = true;
};
// A rectangle outside the screen or with its corners swapped is refused. The
// current position moves to (0, 0) of the new viewport.
void SetViewPort(int left, int top, int right, int bottom, bool clip);
ViewPort GetViewPort();
// Fills the current viewport with colour 0 and moves the current position to (0,0).
void ClearViewPort();
void ClearDevice();

void SetColor(int color);
int GetColor();
// The colour index shown for pixel value 0 is not changed; kept for completeness.
void SetBkColor(int color);
int GetBkColor();

enum WriteMode : int { kCopyPut = 0, kXorPut = 1 };
void SetWriteMode(int mode);  // applies to lines, rectangles drawn with lines
int GetWriteMode();

enum LineStyle : int { kSolidLn = 0, kDottedLn = 1, kCenterLn = 2, kDashedLn = 3, kUserBitLn = 4 };
enum LineThickness : int { kNormWidth = 1, kThickWidth = 3 };
// The pattern counts for kUserBitLn only; the others have their own (dotted
// 0xCCCC, center 0xFC78, dashed 0xF8F8). Bit 15 is the first pixel of a line,
// and the pattern restarts at the start of every line (and of every side of a
// rectangle). An unknown style or thickness leaves the settings unchanged.
void SetLineStyle(int style, uint16_t pattern, int thickness);
struct LineSettings {
  int style = kSolidLn;
  uint16_t pattern = 0xFFFF;
  int thickness = kNormWidth;
};
LineSettings GetLineSettings();
// The pen most drawing takes: a solid line one pixel wide in `color`, drawn
// with `write_mode` (kCopyPut or kXorPut).
inline void SetSolidPen(int color, int write_mode) {
  SetColor(color);
  SetWriteMode(write_mode);
  SetLineStyle(kSolidLn, 0xFFFF, kNormWidth);
}

enum FillStyle : int {
  kEmptyFill = 0,  // background colour (0)
  kSolidFill = 1,
  kLineFill = 2,
  kLtSlashFill = 3,
  kSlashFill = 4,
  kBkSlashFill = 5,
  kLtBkSlashFill = 6,
  kHatchFill = 7,
  kXHatchFill = 8,
  kInterleaveFill = 9,
  kWideDotFill = 10,
  kCloseDotFill = 11,
  kUserFill = 12
};
// Fill patterns are aligned to absolute screen coordinates: pixel (x, y) takes
// bit 7 - x%8 of row y%8. Pattern bits 0 are painted in colour 0.
void SetFillStyle(int pattern, int color);
// An 8x8 user pattern (row 0 first, bit 7 the leftmost pixel); selects kUserFill.
void SetFillPattern(const uint8_t pattern[8], int color);
struct FillSettings {
  int pattern = kSolidFill;
  int color = 15;
  uint8_t user[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
};
FillSettings GetFillSettings();

enum TextJustify : int {
  kLeftText = 0,
  kCenterText = 1,
  kRightText = 2,
  kBottomText = 0,
  kTopText = 2
};
enum Font : int { kDefaultFont = 0, kSmallFont = 2 };
enum TextDirection : int { kHorizDir = 0, kVertDir = 1 };
// Sizes 1..10 (0 counts as 1 for the bitmap font, 4 for the stroked font); an
// unknown font selects the bitmap font.
void SetTextStyle(int font, int direction, int size);
void SetTextJustify(int horiz, int vert);
struct TextSettings {
  int font = kDefaultFont, direction = kHorizDir, size = 1;
  int horiz = kLeftText, vert = kTopText;
};
TextSettings GetTextSettings();

// Every setting above in one value, for save and restore around code that
// changes them (a dialog never leaks a colour or a viewport).
struct DrawState {
  ViewPort viewport;
  int color = 15, bkcolor = 0, write_mode = kCopyPut;
  LineSettings line;
  FillSettings fill;
  TextSettings text;
  int cp_x = 0, cp_y = 0;  // current position
};
DrawState SaveDrawState();
void RestoreDrawState(const DrawState& state);

// Saves the drawing state when made and puts it back on every way out of its
// scope, so that code which changes a colour, a style or the viewport never
// leaks it to its caller. Guards nest: each puts back what it found.
class ScopedDrawState {
 public:
  ScopedDrawState() : saved_(SaveDrawState()) {}
  ~ScopedDrawState() { RestoreDrawState(saved_); }
  ScopedDrawState(const ScopedDrawState&) = delete;
  ScopedDrawState& operator=(const ScopedDrawState&) = delete;

 private:
  DrawState saved_;
};

// --- Primitives (viewport-relative) -----------------------------------------
void MoveTo(int x, int y);
void MoveRel(int dx, int dy);
int GetX();
int GetY();
void LineTo(int x, int y);
void LineRel(int dx, int dy);
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int left, int top, int right, int bottom);
// Filled with the fill style and colour, no outline.
void Bar(int left, int top, int right, int bottom);
void PutPixel(int x, int y, int color);  // ignores the write mode
int GetPixel(int x, int y);              // 0 outside the viewport
// Many lines and pixels in one call (the curve plotter's pieces): each stroke
// is Line(x0, y0, x1, y1), or PutPixel(x1, y1, dot_color) where `dot` is set,
// with the same pixels as those calls one after another.
struct Stroke {
  int x0, y0, x1, y1;
  bool dot;
};
void DrawStrokes(std::span<const Stroke> strokes, int dot_color);
void Circle(int x, int y, int radius);
// Arcs: angles in degrees, counter-clockwise from the positive x axis.
void Arc(int x, int y, int start_angle, int end_angle, int radius);
void Ellipse(int x, int y, int start_angle, int end_angle, int x_radius, int y_radius);
// Circles, arcs and ellipses take the line thickness but no line style and no
// write mode (they always draw over what is there).
// Fills the area containing (x, y) bounded by the border colour (4-connected,
// within the viewport when clipping is on) with the fill style and colour.
void FloodFill(int x, int y, int border);

// --- Screen rectangles ------------------------------------------------------
enum PutOp : int { kCopyImage = 0, kXorImage = 1, kOrImage = 2, kAndImage = 3, kNotImage = 4 };
// A saved rectangle: width, height and one byte per pixel.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
};
// Saves the rectangle (viewport-relative, inclusive, not clipped to the
// viewport); parts off screen read as 0. At most 2048 pixels each way.
void GetImage(int left, int top, int right, int bottom, Image& image);
// Puts an image with its top-left at (left, top), clipped like drawing;
// kNotImage puts the inverted image (~pixel masked to GetMaxColor()).
void PutImage(int left, int top, const Image& image, int op);

// --- Text -------------------------------------------------------------------
// The bitmap font draws only the set pixels of its glyphs, in the current
// colour, whatever the write mode; with clipping on, a character that does not
// fit in the viewport wholly is left out (no part of it is drawn). The stroked
// font draws its strokes as solid thin lines in the write mode (so XOR text
// drawn twice is gone) and is clipped pixel by pixel.
// Justification moves the text block by its width (height) or half of it:
// right puts the block at x - TextWidth .. x - 1, bottom at y - TextHeight ..
// y - 1. Vertical text is turned 90 degrees counter-clockwise and reads
// upwards; its block is TextHeight wide and TextWidth high.
void OutText(std::string_view
                 text);  // at the current position; advances it for left-justified horizontal text
void OutTextXY(int x, int y, std::string_view text);
int TextWidth(std::string_view text);
int TextHeight(std::string_view text);

// --- Framebuffer access (for the display backends, PNG and tests) ----------
int ScreenWidth();
int ScreenHeight();
const uint8_t* FrameBuffer();  // ScreenWidth()*ScreenHeight() colour indices, row-major
// Increments whenever a pixel may have changed; lets backends skip redundant presents.
uint64_t FrameGeneration();

// --- Transcript of drawn texts ----------------------------------------------
struct DrawnText {
  int x = 0, y = 0;  // absolute screen position passed to the text call (before justification)
  int color = 0;
  std::string text;  // code page 1125 bytes
};
// Number of entries so far; a mark for TranscriptSince.
size_t TranscriptMark();
std::vector<DrawnText> TranscriptSince(size_t mark);

// Writes the screen as a PNG of 4-bit indices into the current palette of 16
// colours (the colours exact). False on failure, a full disk included.
bool SavePng(const std::string& path);
// Reads any PNG as 0xRRGGBB pixels, row-major. False on failure.
bool LoadPngRgb(const std::string& path, int& width, int& height, std::vector<uint32_t>& rgb);
// Writes 0xRRGGBB pixels as an 8-bit RGB PNG. False on failure.
bool SavePngRgb(const std::string& path, int width, int height, const std::vector<uint32_t>& rgb);

}  // namespace platform
