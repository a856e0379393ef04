// The axes of the picture: the scale labels in the label frame, the two axes,
// the dot grid (at most 50 x 50 candidate points, so its cost does not depend
// on the window) and the unit marks.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "formula/format_number.h"
#include "objects/scale.h"
#include "platform/graphics.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/screen_layout.h"

namespace objects {
namespace {

using M = ui::MsgId;

constexpr int kAxisShadow = 8;
constexpr int kAxisColour = 14;
constexpr int kGridLimit = 50;

// Compares the limits bit by bit instead of by value, so 0 and -0 count as different windows,
// while a NaN matches the same NaN.
bool SameWindow(const Window& a, const Window& b) {
  // A Real with a 64-bit mantissa is the x87 extended type, whose value fills 10 bytes; the rest
  // of its storage is padding with no set content and would make equal limits look different.
  constexpr size_t kBytes = std::numeric_limits<Real>::digits == 64 ? 10 : sizeof(Real);
  const Real* pa[4] = {&a.MinX, &a.MaxX, &a.MinY, &a.MaxY};
  const Real* pb[4] = {&b.MinX, &b.MaxX, &b.MinY, &b.MaxY};
  for (int i = 0; i < 4; ++i)
    if (std::memcmp(pa[i], pb[i], kBytes) != 0) return false;
  return true;
}

// Keeps the texts of the last window, so that numbers are formatted only when a limit changes. The
// steps are not part of the comparison: dx and dy must follow from the window, as they do in
// DrawAxes. The reference points into the shared scale state, and the next rebuild overwrites it.
const AxisTexts& TextsOf(const Window& w, Real dx, Real dy) {
  AxisTexts& texts = Scale().axis_texts;
  if (texts.made && SameWindow(texts.window, w)) return texts;
  texts.top = std::string("\x11\x11") + std::string(ui::Msg(M::kLabelMinX)) +
              formula::FormatNumber(w.MinX) + "  \x18" + std::string(ui::Msg(M::kLabelMaxY)) +
              formula::FormatNumber(w.MaxY);
  texts.bottom = std::string(ui::Msg(M::kLabelMinY)) + formula::FormatNumber(w.MinY) + "\x19  " +
                 std::string(ui::Msg(M::kLabelMaxX)) + formula::FormatNumber(w.MaxX) + "\x10\x10";
  texts.dx = formula::FormatNumber(dx);
  texts.dy = formula::FormatNumber(dy);
  texts.window = w;
  texts.made = true;
  return texts;
}

// The two scale labels: MinX and MaxY top left, MinY and MaxX bottom right.
void DrawScaleLabels(const AxisTexts& texts) {
  const ui::Rect plot = ui::Layout().PlotArea;
  // The frame reaches 11 pixels beyond the plot area above and below, so the labels never cover
  // the plot: the top bar ends at row y1 - 1 and the bottom one starts at y2 + 1.
  const ui::Rect frame{plot.x1, plot.y1 - 11, plot.x2, plot.y2 + 11};
  ui::SetViewPortTo(frame);
  const int fw = frame.x2 - frame.x1, fh = frame.y2 - frame.y1;
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::SetFillStyle(platform::kSolidFill, ui::Colours().ResultWindow);
  platform::SetColor(ui::Colours().WindowText);

  const std::string& top = texts.top;
  platform::Bar(0, 0, 8 * static_cast<int>(top.size()) + 2, 10);
  platform::OutTextXY(1, 1, top);

  const std::string& bottom = texts.bottom;
  // Right-aligned by counting 8 pixels a character and 2 of margin: a frame 600 wide and a text of
  // 20 characters give a = 600 - 160 - 2 = 438.
  const int a = fw - 8 * static_cast<int>(bottom.size()) - 2;
  platform::Bar(a, fh - 10, fw, fh);
  platform::OutTextXY(a + 1, fh - 9, bottom);
}

}  // namespace

void DrawAxes() {
  if (!platform::GraphActive()) return;
  {
    const platform::ScopedDrawState saved;
    const Window w = Scale().window;
    const Real dx = TickStep(std::fabs(w.MaxX - w.MinX));
    const Real dy = TickStep(std::fabs(w.MaxY - w.MinY));
    const AxisTexts& texts = TextsOf(w, dx, dy);
    DrawScaleLabels(texts);

    SetGraphViewPort();
    const int W = Scale().W, H = Scale().H;
    platform::SetSolidPen(kAxisColour, platform::kCopyPut);
    platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
    platform::SetTextJustify(platform::kLeftText, platform::kTopText);
    // The tests are strict, so an axis lying exactly on the window's edge is not drawn.
    const bool y_axis = w.MinX < 0 && 0 < w.MaxX;
    const bool x_axis = w.MinY < 0 && 0 < w.MaxY;
    if (y_axis) {
      const int x0 = ScreenX(0);
      // The shadow goes first, one pixel to the side, and the axis is then drawn beside it.
      platform::SetColor(kAxisShadow);
      platform::Line(x0 + 1, 0, x0 + 1, H);
      platform::SetColor(kAxisColour);
      platform::Line(x0, 0, x0, H);
      platform::OutTextXY(x0 - 3, 0, "^");
    }
    if (x_axis) {
      const int y0 = ScreenY(0);
      platform::SetColor(kAxisShadow);
      platform::Line(0, y0 + 1, W - 4, y0 + 1);
      platform::SetColor(kAxisColour);
      platform::Line(0, y0, W - 4, y0);
      platform::OutTextXY(W - 8, y0 - 3, ">");
    }

    // The rows of the grid are the same in every column: mapped once.
    int rows[kGridLimit];
    int row_count = 0;
    // Starts one step early and runs one step past MaxY, leaving the range test to decide which
    // rows count. k counts the rejected candidates too, so row_count cannot exceed the array, and
    // the loop ends even if the step does not advance y.
    Real y = AlignDown(w.MinY, dy) - dy;
    for (int k = 0; y <= w.MaxY + dy && k < kGridLimit; ++k, y += dy)
      if (w.MinY <= y && y <= w.MaxY) rows[row_count++] = ScreenY(y);
    Real x = AlignDown(w.MinX, dx) - dx;
    for (int columns = 0; x <= w.MaxX + dx && columns < kGridLimit; ++columns, x += dx) {
      // The skip still passes through the loop header, so both x and the column count advance.
      if (x < w.MinX || x > w.MaxX) continue;
      const int sx = ScreenX(x);
      for (int k = 0; k < row_count; ++k) platform::PutPixel(sx, rows[k], kAxisColour);
    }

    // Unit marks in the small stroked font.
    platform::SetColor(kAxisColour);
    platform::SetTextStyle(platform::kSmallFont, platform::kHorizDir, 4);
    if (y_axis) {
      // The tick stands one grid step from the origin and is labelled with that step, so it also
      // tells the spacing of the dots.
      const int sx = ScreenX(dx), sy = ScreenY(0);
      platform::Line(sx, sy, sx, sy + 4);
      platform::OutTextXY(sx + 2, sy + 6, texts.dx);
    }
    if (x_axis) {
      const int sx = ScreenX(0), sy = ScreenY(dy);
      platform::Line(sx, sy, sx + 4, sy);
      platform::OutTextXY(sx + 6, sy - 2, texts.dy);
    }
  }
  // Comes after the block so that `saved` has already restored its state; the caller is left with
  // the graph viewport.
  SetGraphViewPort();
}

}  // namespace objects
