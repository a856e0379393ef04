// The formula compiler: turns an upper-cased formula text into the postfix
// code and the constants table of a FormulaCode (the byte values are a stored
// format; see formula_code.h). It never shows anything: every fault sets the
// one error flag and the caller tells the user.
#pragma once

#include <array>
#include <string_view>

#include "formula/formula_code.h"

namespace formula {

// Postfix code bytes. 0x00..0x1C push constants[byte].
inline constexpr uint8_t kCodeLastConstant = 0x1C;
inline constexpr uint8_t kCodeY = 0x1D;         // the second variable Y
inline constexpr uint8_t kCodeArgument = 0x1E;  // X, T and F
inline constexpr uint8_t kCodeAdd = 0x22;
inline constexpr uint8_t kCodeSubtract = 0x23;
inline constexpr uint8_t kCodeMultiply = 0x24;
inline constexpr uint8_t kCodeDivide = 0x25;
inline constexpr uint8_t kCodePower = 0x26;
inline constexpr uint8_t kCodeSwap = 0xFF;
// Functions are the letters 'A' (SIN) .. 'Q' (INT); 'E', 'O', 'P' never occur.

// The evaluator's value stack holds this many values; code that would need
// more is rejected here.
inline constexpr int kStackPlaces = 10;

// Compiles `code` (on entry the upper-cased formula text) in place. On success
// `error` is false, `code` holds the postfix code and constants[0..n-1] the
// numbers it uses (entries past those keep their values). On error `code` and
// `constants` are left as they were. Never reads or writes past its strings.
// A FormulaCode's own fields are compiled through a FormulaWriter (CompileText
// does).
void CompileFormula(ShortString& code, std::array<Real, kConstantCount>& constants, bool& error);

// Sets f.text to `text`, f.code to its upper-cased form and compiles it.
// Returns false when the formula does not compile (or is longer than 255
// characters); then f.text still holds the text (cut to 255 characters).
// Either way f gets a new generation.
bool CompileText(std::string_view text, FormulaCode& f);

}  // namespace formula
