// The compiled formula and the formula with its cached value: the in-memory
// form of the two records every object stores (802 and 813 bytes on disk;
// see records.h for the stored layout).
#pragma once

#include <array>
#include <atomic>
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
//
// `generation` is not stored: it tells the evaluator which contents of code
// and constants these are, so that it finds its translation without
// comparing them. 0 means "not known": the evaluator then compares the bytes
// on every call. Any other number belongs to one contents only: whatever
// writes code or constants (the compiler's CompileText, the record reader,
// the formula editor) ends with MarkWritten, and a copy takes the number
// along with the bytes. Code that writes the fields by hand calls
// MarkWritten too, or leaves the number at 0.
struct FormulaCode {
  ShortString text;
  ShortString code;
  std::array<Real, kConstantCount> constants{};
  uint64_t generation = 0;
};

namespace detail {
// Never reset (a number handed out once must never come back while a
// formula may still hold it), shared by all threads.
inline std::atomic<uint64_t> g_next_generation{1};
}  // namespace detail

// Gives the formula a number no contents had before: call it after every
// write of code or constants.
inline void MarkWritten(FormulaCode& f) {
  f.generation = detail::g_next_generation.fetch_add(1, std::memory_order_relaxed);
}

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
