// Arithmetic on functions: the two marked explicit functions f and g joined
// into a new explicit function (f)+(g), (f)-(g), (f)*(g) or (f)/(g), built as
// a formula text and compiled like a typed one, placed in the current slot.
#pragma once

#include <string>
#include <string_view>

#include "formula/formula_code.h"

namespace analysis {

// The operator chosen last (0..3 for + - * /), kept until the program ends.
struct ArithmeticState {
  int choice = 0;
};
// The first operator again.
void InitArithmetic();
ArithmeticState& Arithmetic();

// "Арифм. операции": the operator pop-up (starting on the last choice), then
// CombineFunctions with it; Esc ends.
void ArithmeticMenuCommand();
// Builds the combination of the two marked explicit functions in the current
// slot, replacing what is there (which may be one of them). Every refusal is
// a message and leaves the objects as they were.
void CombineFunctions(char op);

// The joined text "(" f ")" op "(" g ")" in upper case, as every formula is
// compiled and as the new function shows it, cut at 255 characters.
std::string CombinedText(std::string_view f, char op, std::string_view g);

}  // namespace analysis
