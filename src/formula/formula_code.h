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

class FormulaWriter;
namespace detail {
struct FormulaLayout;
}  // namespace detail

// A formula: its text as typed, its postfix code (before compiling, the
// upper-cased text) and its constants (constant 0 is always 0).
//
// The fields are read here and written only through a FormulaWriter, so
// that no contents is ever evaluated under the number of another. The
// generation (never stored) tells the evaluator which contents of code and
// constants these are, so that it finds its translation without comparing
// them: 0 means "not known" (a formula never written, or one being written),
// and the evaluator then compares the bytes on every call; any other number
// belongs to one contents only. A copy takes the number along with the bytes.
class FormulaCode {
 public:
  const ShortString& Text() const { return text_; }
  const ShortString& Code() const { return code_; }
  const std::array<Real, kConstantCount>& Constants() const { return constants_; }
  uint64_t Generation() const { return generation_; }

 private:
  friend class FormulaWriter;
  friend struct detail::FormulaLayout;

  ShortString text_;
  ShortString code_;
  std::array<Real, kConstantCount> constants_{};
  uint64_t generation_ = 0;
};

namespace detail {
// Never reset (a number handed out once must never come back while a
// formula may still hold it), shared by all threads.
inline std::atomic<uint64_t> g_next_generation{1};
}  // namespace detail

// The one way to change a formula. While a writer is open on it the formula
// is of generation 0 (its bytes are compared on every evaluation); when the
// writer closes, the formula gets a number no contents had before. So every
// change, by whatever writer, renews the generation. The fields it gives are
// for its own life only: a named writer for more than one statement.
class FormulaWriter {
 public:
  explicit FormulaWriter(FormulaCode& f) : f_(f) { f_.generation_ = 0; }
  ~FormulaWriter() {
    f_.generation_ = detail::g_next_generation.fetch_add(1, std::memory_order_relaxed);
  }
  FormulaWriter(const FormulaWriter&) = delete;
  FormulaWriter& operator=(const FormulaWriter&) = delete;

  ShortString& Text() { return f_.text_; }
  ShortString& Code() { return f_.code_; }
  std::array<Real, kConstantCount>& Constants() { return f_.constants_; }

 private:
  FormulaCode& f_;
};

// Sets the text alone (a number shown as a formula, a proposed entry, the
// text of a fitted polynomial); code and constants stay as they were.
inline void SetFormulaText(FormulaCode& f, std::string_view text) {
  FormulaWriter(f).Text().Assign(text);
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
