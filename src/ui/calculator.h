// The calculator and the boxes that show computed values.
#pragma once

#include <string>
#include <string_view>

#include "formula/formula_code.h"

namespace ui {

struct Method;

// The menu command: evaluates typed expressions one after another (any
// variable stands for 0) and shows each value, until Esc.
void CalculatorCommand();

// A window at (x, y) titled title with three lines "a=", "b=" and letter "="
// with their values; waits for a key and closes. Callers place it at
// (440, 14 * CellHeight). With a method the box is a line taller, shows the
// method's key there, and the key opens the method's window.
void ShowResultBox(int x, int y, formula::Real a, formula::Real b, formula::Real value,
                   std::string_view title, std::string_view letter, const Method* method = nullptr);
// A window at (x, y) titled "Ответ:" with one value; waits for a key and closes.
void ShowAnswerBox(int x, int y, formula::Real value);

// Only the letters a..z change (formula texts before compiling).
std::string UpperCaseText(std::string_view text);
// Only the letters A..Z change (file names shown in the hint panel).
std::string LowerCaseText(std::string_view text);

}  // namespace ui
