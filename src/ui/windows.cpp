#include "ui/windows.h"

namespace ui {

bool AlwaysAvailable() {
  return true;
}
void InitWindows() {}
void OpenWindow(int, int, int, int, int, std::string_view) {}
void CloseWindow() {}
int WindowDepth() {
  return 0;
}
void DrawFrame(int, int, int, int, int, std::string_view) {}
void ShowHint(std::string_view) {}
void WriteTextAt(int, int, std::string_view) {}
void WaitEnterOrEsc() {}
void MessageBox(std::string_view, std::string_view) {}
void OpenMenuWindow(int, int, int, int, const MenuItem*) {}
uint8_t PopupMenu(int, int, int, int, const MenuItem*, int&) {
  return 27;
}
void SetBarCellRestorer(void (*)()) {}
void RestoreBarCellHighlight() {}
void InputNumber(std::string_view, Real&, bool& ok) {
  ok = false;
}
void PromptNumber(std::string_view, std::string_view, Real&, Real, Real) {}
Real MinOf(Real a, Real b) {
  return a < b ? a : b;
}
Real MaxOf(Real a, Real b) {
  return a > b ? a : b;
}
int ViewportWidth() {
  return 0;
}
int ViewportHeight() {
  return 0;
}

}  // namespace ui
