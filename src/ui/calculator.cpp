#include "ui/calculator.h"

namespace ui {

void CalculatorCommand() {}
void ShowResultBox(int, int, formula::Real, formula::Real, formula::Real, std::string_view,
                   std::string_view) {}
void ShowAnswerBox(int, int, formula::Real) {}
std::string UpperCaseText(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}
std::string LowerCaseText(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace ui
