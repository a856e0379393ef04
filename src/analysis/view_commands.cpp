#include "analysis/view_commands.h"

#include <algorithm>

#include "analysis/cursor_commands.h"
#include "objects/scale.h"
#include "objects/window_moves.h"
#include "platform/graphics.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/screen_layout.h"
#include "ui/windows.h"

namespace analysis {
namespace {

// The picture in the window that is the current one now, in the user scale
// (so that the next plot keeps it), and the scale mode shown.
void ShowCurrentWindow() {
  objects::ScaleState& s = objects::Scale();
  s.AutoScale = false;
  if (s.PictureShown)
    objects::RedrawAll();
  else
    objects::ClearPicture();
  objects::ShowScaleMode(s.shown_file_name);
}

// Moves to window w when it can be shown; false (nothing changes) when not.
bool MoveTo(const objects::Window& w) {
  if (!objects::UsableWindow(w)) return false;
  objects::SetWindow(w);
  ShowCurrentWindow();
  return true;
}

// The graph-area pixel of a screen point, held inside the area.
void GraphPixel(int screen_x, int screen_y, int& column, int& row) {
  const objects::ScaleState& s = objects::Scale();
  const ui::Rect plot = ui::Layout().PlotArea;
  column = std::clamp(screen_x - plot.x1, 0, s.W);
  row = std::clamp(screen_y - plot.y1, 0, s.H);
}

}  // namespace

void WheelZoomCommand(int screen_x, int screen_y, int notches) {
  if (notches == 0 || !ui::PointInRect(screen_x, screen_y, ui::Layout().GraphZone)) return;
  objects::SetGraphViewPort();
  int column = 0, row = 0;
  GraphPixel(screen_x, screen_y, column, row);
  const objects::ScaleState& s = objects::Scale();
  MoveTo(objects::ZoomAboutPixel(s.window, s.W, s.H, column, row, notches));
}

void CentreZoomCommand(int notches) {
  objects::SetGraphViewPort();
  MoveTo(objects::ZoomAboutCentre(objects::Scale().window, notches));
}

void PressOnGraphCommand(int screen_x, int screen_y) {
  objects::SetGraphViewPort();
  const objects::ScaleState& s = objects::Scale();
  // While the button is held the picture's pixels follow the pointer (one
  // copy of the graph area per move, far less than drawing it), the part it
  // uncovers in the background colour; the labels wait for the release.
  platform::Image picture;
  platform::GetImage(0, 0, s.W, s.H, picture);
  ui::PressEnd end;
  {
    const platform::ScopedDrawState drawing;
    platform::SetFillStyle(platform::kSolidFill, ui::Colours().GraphBack);
    end = ui::FollowPress(screen_x, screen_y, [&](int x, int y) {
      platform::Bar(0, 0, s.W, s.H);
      platform::PutImage(x - screen_x, y - screen_y, picture, platform::kCopyImage);
    });
  }
  if (!end.dragged) {
    if (!end.cancelled) CoordinatesAtCommand(screen_x, screen_y);
    return;
  }
  const int dx = end.x - screen_x, dy = end.y - screen_y;
  if (end.cancelled || (dx == 0 && dy == 0) ||
      !MoveTo(objects::PanByPixels(s.window, s.W, s.H, dx, dy))) {
    objects::SetGraphViewPort();
    platform::PutImage(0, 0, picture, platform::kCopyImage);
  }
}

void PreviousWindowCommand() {
  objects::SetGraphViewPort();
  if (objects::PreviousWindow()) ShowCurrentWindow();
}

}  // namespace analysis
