#include "ui/formula_window.h"

namespace ui {

void InitFormulaWindow() {}
std::string KeypadKey(int, int) {
  return {};
}
void OpenFormulaWindow(char, std::string_view) {}
void FormulaLineEditor(std::string&, uint8_t& key) {
  key = 27;
}
void EditFormula(std::string_view, formula::FormulaCode&, bool, uint8_t& key, bool& ok) {
  key = 27;
  ok = false;
}
void EditFormulaCopy(std::string_view, bool, bool& ok, formula::FormulaCode&) {
  ok = false;
}

}  // namespace ui
