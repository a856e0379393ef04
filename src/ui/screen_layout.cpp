/*
 * Turns the screen size and text line height into the fixed places of the main screen, and points
 * the drawing viewport at one of them. Everything rests on ComputeLayout, which depends on its
 * arguments alone; Layout feeds it the current screen, and the viewport setters call Layout afresh
 * each time, so no stored layout can go stale after a mode change.
 */
#include "ui/screen_layout.h"

#include "platform/graphics.h"
#include "ui/look.h"

namespace ui {
ScreenLayout ComputeLayout(int max_x, int max_y, int h) {
  ScreenLayout l;
  l.maxX = max_x;
  l.maxY = max_y;
  l.h = h;

  l.MenuBarFrame = {6, 4, max_x - 11, h + 4};
  l.MenuBarArea = {7, 4, max_x - 40, h + 4};
  l.MenuBarZone = {6, 4, 565, h + 4};
  l.MenuBarTextY = (h / 10) * 2 + 1;

  l.ToolbarFrame = {6, h + 14, 32, max_y - 12};
  // 181 rows, enough for ten buttons of 18 rows each.
  l.ToolbarZone = {6, h + 14, 32, h + 194};
  l.ToolbarTop = h + 14;

  l.GraphFrame = {46, h + 14, 413, max_y - 12};
  l.PlotArea = {49, h + 38, 410, max_y - 26};
  l.GraphZone = {49, h + 37, 410, max_y - 25};
  l.LabelFrame = {49, h + 27, 410, max_y - 15};

  // The parts below are stacked without gaps: with h = 14 the slot row takes rows 40 to 54, the
  // marks 55 to 58, and the kind selector starts at 62, right under SlotArea's last row, 61.
  l.SelectionFrame = {429, h + 14, max_x - 11, 3 * h + 30};
  l.SlotRowZone = {431, h + 26, 626, 2 * h + 26};
  l.MarkRowZone = {431, 2 * h + 27, 626, 2 * h + 30};
  l.SlotArea = {431, h + 26, 626, 3 * h + 19};
  l.KindSelector = {431, 3 * h + 20, 627, 3 * h + 29};

  l.ObjectPanelFrame = {429, 7 * h, max_x - 11, 20 * h + 7};
  l.ObjectPanelArea = {432, 7 * h + 15, max_x - 15, 20 * h + 4};
  l.FormulaLineZone = {432, 8 * h, max_x - 15, 12 * h};
  l.SecondLineZone = {432, 14 * h, max_x - 15, 16 * h};

  // Must agree with HintRows in windows.cpp, which gives 0 rows for h below 10.
  l.HasHintPanel = h > 9;
  l.HintFrame = {429, 21 * h + 7, max_x - 11, max_y - 12};
  l.HintArea = {432, 21 * h + 21, max_x - 15, max_y - 13};

  l.LabelBox = {129, 6 * h + 9, 169, 6 * h + 17};
  l.EditLine = {169, 6 * h + 9, 417, 6 * h + 17};
  l.Keypad = {129, 9 * h + 3, 417, 14 * h + 3};
  l.FormulaWindow = {120, 6 * h - 15, 425, 15 * h - 2};
  return l;
}

ScreenLayout Layout() {
  return ComputeLayout(platform::GetMaxX(), platform::GetMaxY(), CellHeight());
}

void SetViewPortTo(const Rect& r) {
  platform::SetViewPort(r.x1, r.y1, r.x2, r.y2, true);
}
void SetMenuBarViewPort() {
  SetViewPortTo(Layout().MenuBarArea);
}
void SetPlotViewPort() {
  SetViewPortTo(Layout().PlotArea);
}
void SetObjectPanelViewPort() {
  SetViewPortTo(Layout().ObjectPanelArea);
}
void SetHintViewPort() {
  SetViewPortTo(Layout().HintArea);
}
void SetSlotAreaViewPort() {
  SetViewPortTo(Layout().SlotArea);
}
void SetKindSelectorViewPort() {
  SetViewPortTo(Layout().KindSelector);
}
void SetLabelBoxViewPort() {
  SetViewPortTo(Layout().LabelBox);
}
void SetEditLineViewPort() {
  SetViewPortTo(Layout().EditLine);
}
void SetKeypadViewPort() {
  SetViewPortTo(Layout().Keypad);
}

}  // namespace ui
