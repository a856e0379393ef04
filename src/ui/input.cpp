#include "ui/input.h"

namespace ui {

ByteSet MakeByteSet(std::initializer_list<int> values) {
  ByteSet s;
  for (int v : values) s.set(static_cast<size_t>(v & 0xFF));
  return s;
}
void AddRange(ByteSet& set, int from, int to) {
  for (int v = from; v <= to; ++v) set.set(static_cast<size_t>(v & 0xFF));
}
void InitInput() {}
uint16_t ReadKeyOrClick(int& x, int& y) {
  x = y = 0;
  return 27 | (1 << 8);
}
uint8_t PollKeyOrClick() {
  return 0;
}
void ReadKeyCode(uint8_t& character, uint8_t& scan) {
  character = 27;
  scan = 0;
}
bool Waiting() {
  return false;
}
bool MouseReset() {
  return false;
}
bool MousePresent() {
  return false;
}
void MouseShow() {}
void MouseHide() {}
bool PointInRect(int x, int y, const Rect& r) {
  return x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2;
}
bool InViewport(int, int) {
  return false;
}
int ViewportX(int x) {
  return x;
}
int ViewportY(int y) {
  return y;
}
int MouseZoneOf(int, int) {
  return 0;
}
void ReadInputStep(GridCursor&, int&, int&, uint8_t& character, uint8_t& scan) {
  character = 27;
  scan = 0;
}
void WrapCursor(GridCursor&, int, int) {}
void SelectInGrid(int, int, int, const ByteSet&, const ByteSet&, GridCursor&, int&, int&,
                  uint8_t& character, uint8_t& scan, bool) {
  character = 27;
  scan = 0;
}
void GraphTextInput(int, int, int, int, std::string&, uint8_t& key) {
  key = 27;
}
void SetMouseZoneMode(int) {}
int MouseZoneMode() {
  return 0;
}
void SetPageSteps(int, int) {}
int ColumnPageStep() {
  return 8;
}
int RowPageStep() {
  return 8;
}
void SetHelpContext(int) {}
int HelpContext() {
  return 0;
}
void SetExitOnKeysOnly(bool) {}
bool ExitOnKeysOnly() {
  return false;
}
void SetSaveButton(const Rect&) {}
void SetViewerZones(const Rect[5]) {}
void SetCurrentMenu(int) {}
int CurrentMenu() {
  return 0;
}
void SetMenuItemCounts(const int[7]) {}
int HelpTopicOf(int, int, int, const int[7], int) {
  return 0;
}

}  // namespace ui
