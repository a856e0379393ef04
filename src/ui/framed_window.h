// The frame shared by the help viewer and the file chooser: a titled window
// in the help viewer's colour whose last text line is a bar with three small
// buttons (close at the left, next and previous page at the right) and the
// paging line. Clicks on the buttons are zones of mouse zone mode 3.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/screen_layout.h"

namespace ui {

struct FramedWindow {
  Rect window;  // as opened (x1, y1, x2, y2)
  Rect inside;  // the viewport left after opening, below the title bar
  // Screen rectangles of the buttons.
  Rect close_button, next_button, previous_button;
};

// The frame's place on the current screen (nothing is drawn).
FramedWindow FramedWindowPlace();
// Opens the window titled `title` (code page 1125), draws the bar with its
// buttons and the paging line, and leaves the viewport on the window's inside.
// The caller closes it with CloseWindow.
FramedWindow OpenFramedWindow(std::string_view title);
// The five zones of mode 3: the frame's next (11), previous (12) and close
// (23) buttons and the caller's own two (30 and 31; an empty rectangle,
// x2 < x1, for none).
void SetFramedWindowZones(const FramedWindow& frame, const Rect& zone30, const Rect& zone31);

// Pages `lines` in the open frame, ten a page (the last page the rest),
// starting on page `page` (kept within the pages): PgDn or the next button
// and PgUp or the previous one move by a page without wrapping around; Esc,
// the close button or the program's window closing end it. `shown(page,
// pages)` is told each page as it is drawn. The caller has set mouse zone
// mode 3 and the frame's zones.
void PageFramedLines(const FramedWindow& frame, const std::vector<std::string>& lines, int page,
                     const std::function<void(int page, int pages)>& shown);

}  // namespace ui
