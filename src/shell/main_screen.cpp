/*
 * Paints the main screen and later repairs parts of it. BuildMainScreen draws the frames, loads
 * the start-up desktop into the slots, draws the panels that depend on them and finally stores an
 * image of each menu-bar cell in the shell state. RestoreBarCell puts back the cell noted by
 * SetHighlightedBarCell from those images, so it has an effect only after the build.
 */
#include "shell/main_screen.h"

#include <cassert>

#include "objects/scale.h"
#include "objects/slots.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/svg_picture.h"
#include "shell/commands.h"
#include "shell/desktop.h"
#include "shell/shell_state.h"
#include "ui/input.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/screen_layout.h"
#include "ui/windows.h"

namespace shell {
namespace {

using M = ui::MsgId;

constexpr int kSlotColours[5] = {11, 5, 10, 4, 13};

void Fill(int x1, int y1, int x2, int y2, int colour) {
  platform::SetFillStyle(platform::kSolidFill, colour);
  platform::Bar(x1, y1, x2, y2);
}

void Frame(const ui::Rect& r, int colour, std::string_view title) {
  ui::DrawFrame(r.x1, r.y1, r.x2, r.y2, colour, title);
}

void SetToolbarViewPort() {
  const ui::ScreenLayout& l = ui::Layout();
  platform::SetViewPort(l.ToolbarFrame.x1, l.ToolbarFrame.y1, l.ToolbarFrame.x2, l.ToolbarFrame.y2,
                        true);
}

// The logo "TalxI" in the five slot colours, each letter over its shadow, at
// the right end of the menu bar (the viewport is the menu-bar frame's inside).
void DrawLogo(const ui::ScreenLayout& l) {
  const std::string_view logo = ui::Msg(M::kMainLogo);
  // Letters count from 1, and a shorter catalogue text simply ends the loop early.
  for (int i = 1; i <= 5 && i <= static_cast<int>(logo.size()); ++i) {
    const int x = l.LogoX(i);
    const std::string_view letter = logo.substr(static_cast<size_t>(i - 1), 1);
    platform::SetColor(ui::Colours().ScreenBack);
    platform::OutTextXY(x + 1, l.MenuBarTextY + 1, letter);
    platform::SetColor(kSlotColours[i - 1]);
    platform::OutTextXY(x, l.MenuBarTextY, letter);
  }
}

// The seven bar texts, and the image of each cell as drawn.
void DrawMenuBarTexts(const ui::ScreenLayout& l) {
  ShellState& s = Shell();
  ui::SetMenuBarViewPort();
  platform::SetColor(ui::Colours().PanelText);
  for (int i = 0; i < kMenuCount; ++i)
    platform::OutTextXY(80 * i + 5, l.MenuBarTextY, s.bar.items[static_cast<size_t>(i)].text);
  // Captured only after all texts stand, because neighbouring images share a pixel column: cell 0
  // covers x 0 to 80, cell 1 x 80 to 160.
  for (int i = 0; i < kMenuCount; ++i)
    platform::GetImage(80 * i, 0, 80 * i + 80, l.h - 1, s.bar_cells[static_cast<size_t>(i)]);
}

}  // namespace

// Draws in the current viewport, which must already be the toolbar's. Buttons are 18 pixels apart
// and share border lines: button 2 has its icon in rows 37 to 52 and its border at 35 and 53,
// where button 3 begins. Without an icon not even the border is drawn.
void DrawToolbarButton(int k) {
  const char* const* icon = ToolbarIcon(k);
  if (!icon) return;
  const int colour = ui::Colours().PanelText;
  const int top = 18 * k + 1;
  for (int row = 0; row < 16; ++row)
    for (int col = 0; col < 24; ++col)
      if (icon[row][col] == '#') platform::PutPixel(1 + col, top + row, colour);
  platform::SetSolidPen(colour, platform::kCopyPut);
  platform::Rectangle(0, 18 * k - 1, 25, 18 * k + 17);
}

void FlashToolbarButton(int k) {
  assert(k >= 0 && k < kToolbarButtons && "FlashToolbarButton takes a button 0..9");
  const platform::ScopedDrawState saved;
  SetToolbarViewPort();
  Fill(0, 18 * k - 1, 25, 18 * k + 17, 0);
  platform::Delay(300);
  // The panel colour must go down first, as the icon sets only its '#' pixels; the redraw also
  // renews the border lines shared with the neighbours.
  Fill(0, 18 * k - 1, 25, 18 * k + 17, ui::Colours().Panel);
  DrawToolbarButton(k);
}

void SetHighlightedBarCell(int column) {
  assert(column >= 0 && column < kMenuCount && "SetHighlightedBarCell takes a cell of the bar");
  Shell().highlighted_cell = column;
}

void RestoreBarCell() {
  ShellState& s = Shell();
  ui::SetMenuBarViewPort();
  const platform::Image& cell = s.bar_cells[static_cast<size_t>(s.highlighted_cell)];
  // An image without width has not been captured yet, so nothing is put back.
  if (cell.width > 0) platform::PutImage(80 * s.highlighted_cell, 0, cell, platform::kCopyImage);
}

void BuildMainScreen() {
  const ui::ColourRoles& c = ui::Colours();
  const ui::ScreenLayout& l = ui::Layout();

  // The picture of the graph window is recorded from now on, for Print-Screen.
  platform::RecordArea(l.LabelFrame.x1, l.LabelFrame.y1, l.LabelFrame.x2, l.LabelFrame.y2);
  platform::SetViewPort(0, 0, platform::GetMaxX(), platform::GetMaxY(), true);
  Fill(0, 0, platform::GetMaxX(), platform::GetMaxY(), c.ScreenBack);
  platform::SetBkColor(0);

  Frame(l.MenuBarFrame, c.Panel, "");
  // Relies on the viewport left by the menu-bar frame just drawn.
  DrawLogo(l);

  Frame(l.GraphFrame, c.GraphBack, ui::Msg(M::kMainTitleGraph));

  Frame(l.ToolbarFrame, c.Panel, "");
  for (int k = 0; k < kToolbarButtons; ++k) DrawToolbarButton(k);

  Frame(l.ObjectPanelFrame, c.StatusBack, ui::Msg(M::kMainTitleObject));
  if (l.HasHintPanel) Frame(l.HintFrame, c.Panel, ui::Msg(M::kMainTitleStatus));

  Frame(l.SelectionFrame, c.StatusBack, ui::Msg(M::kMainTitleSelection));
  ui::SetKindSelectorViewPort();
  Fill(0, 0, l.KindSelector.x2 - l.KindSelector.x1, l.KindSelector.y2 - l.KindSelector.y1, c.Panel);

  // Loaded before the status area and name line are drawn, so both already show the result.
  LoadDesktopAtStart();
  DrawStatusArea();
  ShowScaleAndFileName();
  objects::ClearPicture();

  Shell().mouse_present = ui::MouseReset();

  DrawMenuBarTexts(l);
}

void DrawStatusArea() {
  objects::DrawStatusSlots(true);
  objects::ShowObjectPanel();
  objects::DrawKindSelector();
}

// The name line is asked for afresh on each call, so saving or loading under another name shows
// once this runs again.
void ShowScaleAndFileName() {
  objects::ShowScaleMode(DesktopNameLine());
}

}  // namespace shell
