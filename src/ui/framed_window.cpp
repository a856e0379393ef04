/*
 * Lays out, draws and pages a framed text window. FramedWindowPlace computes its rectangles in
 * screen coordinates; OpenFramedWindow opens the window there and subtracts the inside's corner to
 * draw the bar in viewport coordinates. The caller then sets the viewer zone mode and calls
 * SetFramedWindowZones, so that MouseZoneOf can turn clicks on the buttons into codes.
 * PageFramedLines draws a page, reads input steps and moves the page until it is told to close;
 * the window itself stays open.
 */
#include "ui/framed_window.h"

#include <algorithm>

#include "platform/graphics.h"
#include "platform/input.h"
#include "ui/help_file.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/windows.h"

namespace ui {
namespace {

void ShowFramedPage(const FramedWindow& f, const std::vector<std::string>& lines, int page) {
  const int h = CellHeight();
  const int w = f.window.x2 - f.window.x1;
  platform::SetFillStyle(platform::kSolidFill, Colours().HelpBack);
  platform::Bar(1, 1, w - 1, 11 * h);
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::SetColor(Colours().WindowText);
  const int first = 10 * page;
  const int end = std::min(static_cast<int>(lines.size()), first + 10);
  for (int i = first; i < end; ++i) WriteTextAt(1, 1 + i - first, lines[static_cast<size_t>(i)]);
}

}  // namespace

FramedWindow FramedWindowPlace() {
  const int h = CellHeight();
  const int top = (platform::GetMaxY() - 10 * h) / 2;
  FramedWindow f;
  f.window = {80, top, 432, top + 14 * h};
  // This corner must be the origin of the viewport OpenWindow leaves: OpenFramedWindow subtracts
  // it from the button rectangles to draw them, while the mouse zones use them as they are.
  f.inside = {f.window.x1, f.window.y1 + 13, f.window.x2, f.window.y2};
  // The bar holds the last text line of the inside; the buttons sit in it.
  const int w = f.window.x2 - f.window.x1;
  const int last = f.inside.y2 - f.inside.y1;  // the inside's largest y
  const int b1 = f.inside.y1 + last - h - 1, b2 = f.inside.y1 + last - 2;
  const int x = f.inside.x1;
  f.close_button = {x + 1, b1, x + 19, b2};
  f.next_button = {x + w - 39, b1, x + w - 21, b2};
  f.previous_button = {x + w - 19, b1, x + w - 1, b2};
  return f;
}

FramedWindow OpenFramedWindow(std::string_view title) {
  const FramedWindow f = FramedWindowPlace();
  const int h = CellHeight();
  OpenWindow(f.window.x1, f.window.y1, f.window.x2, f.window.y2, Colours().HelpBack, title);
  // Taken after OpenWindow, so that the state put back on return has the viewport on the window's
  // inside.
  const platform::ScopedDrawState inside;
  const int ox = f.inside.x1, oy = f.inside.y1;
  const int w = f.window.x2 - f.window.x1;
  const int last = f.inside.y2 - f.inside.y1;
  platform::SetSolidPen(Colours().PanelText, platform::kCopyPut);
  platform::SetFillStyle(platform::kSolidFill, Colours().Panel);
  platform::Bar(1, last - h - 2, w - 1, last);
  for (const Rect& b : {f.close_button, f.next_button, f.previous_button})
    platform::Rectangle(b.x1 - ox, b.y1 - oy, b.x2 - ox, b.y2 - oy);
  const Rect& c = f.close_button;
  platform::SetFillStyle(platform::kSolidFill, Colours().PanelText);
  platform::Bar(5, c.y1 - oy + 3, 14, c.y2 - oy - 4);
  platform::SetTextStyle(platform::kDefaultFont, platform::kHorizDir, 1);
  platform::SetTextJustify(platform::kLeftText, platform::kTopText);
  platform::SetColor(Colours().PanelText);
  platform::OutTextXY(8, last - h, Msg(MsgId::kViewerPagingLine));
  return f;
}

void SetFramedWindowZones(const FramedWindow& frame, const Rect& zone30, const Rect& zone31) {
  // The order matters: MouseZoneOf gives entry i the code kViewerZoneCodes[i], and PageFramedLines
  // reads the first three as next, previous and close.
  const Rect zones[5] = {frame.next_button, frame.previous_button, frame.close_button, zone30,
                         zone31};
  SetViewerZones(zones);
}

}  // namespace ui

namespace ui {

void PageFramedLines(const FramedWindow& frame, const std::vector<std::string>& lines, int page,
                     const std::function<void(int page, int pages)>& shown) {
  const int pages = HelpPageCount(static_cast<int>(lines.size()));
  // HelpPageCount gives at least one page, so the range is valid for an empty list too.
  page = std::clamp(page, 0, pages - 1);
  for (;;) {
    if (shown) shown(page, pages);
    const platform::ScopedDrawState inside;  // every page starts inside the window
    ShowFramedPage(frame, lines, page);
    GridCursor cursor{0, 0};
    int x = 0, y = 0;
    uint8_t character = 0, scan = 0;
    int action = 0;  // 1 next, -1 previous, 2 close
    do {
      ReadInputStep(cursor, x, y, character, scan);
      // A click becomes its zone code here, so the tests below treat buttons and keys alike; a
      // right click has already become Esc in ReadInputStep.
      if (character == kCharLeftClick) character = static_cast<uint8_t>(MouseZoneOf(x, y));
      if (character == kCharEsc || character == kZoneChooser3 || platform::QuitRequested())
        action = 2;
      else if (scan == platform::kScanPgDn || character == kZoneChooser1)
        action = 1;
      else if (scan == platform::kScanPgUp || character == kZoneChooser2)
        action = -1;
    } while (action == 0);
    if (action == 2) return;
    // On the first or last page the clamp leaves the number as it was, and the same page is drawn
    // and reported again.
    page = std::clamp(page + action, 0, pages - 1);
  }
}

}  // namespace ui
