// The compiled formula and the formula with its cached value: the in-memory
// form of the two records every object stores (802 and 813 bytes on disk;
// see records.h for the stored layout).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace formula {

using Real = long double;  // 80-bit extended on x86-64

// A length-prefixed string of at most 255 bytes. The bytes past the length are
// kept as they were read, so a stored record read and written again keeps
// every byte.
struct ShortString {
  uint8_t length = 0;
  std::array<uint8_t, 255> bytes{};

  std::string_view View() const { return {reinterpret_cast<const char*>(bytes.data()), length}; }
  // Sets the text (cut to 255 bytes); bytes past the new length are left as they were.
  void Assign(std::string_view s) {
    length = static_cast<uint8_t>(s.size() > 255 ? 255 : s.size());
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(s[i]);
  }
  bool operator==(const ShortString&) const = default;
};

inline constexpr int kConstantCount = 29;

// text: the formula as typed; code: the postfix code (before compiling, the
// upper-cased text); constants[0] is always 0.
struct FormulaCode {
  ShortString text;
  ShortString code;
  std::array<Real, kConstantCount> constants{};
};

// A formula with its value at x = 0, y = 0, for interval ends and other
// numbers entered as formulas.
struct ValuedFormula {
  FormulaCode formula;
  uint8_t spare = 0;
  Real value = 0;
};

inline constexpr Real UndefinedValue = 1e100L;   // |v| >= this means "no value here"
inline constexpr Real UndefinedResult = 3e303L;  // what the evaluator returns on a fault

// Whether v is a value (not undefined, not NaN): the one test every plot,
// extent, sum, scan and prompt makes of a computed value.
inline bool IsDefined(Real v) {
  return v < UndefinedValue && v > -UndefinedValue;
}

}  // namespace formula
