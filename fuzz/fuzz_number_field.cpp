// Any bytes as a data text file read number by number with ReadNumberField,
// as samples and value tables are read (from the bytes in memory, a few
// dozen at a time as the file's buffer is refilled). The reads end (each takes at least one
// character), every field is a run of number characters as the file holds
// it (across the buffer's refills too), and every value is a number,
// UndefinedResult, or UndefinedValue for a field that does not compile.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/records.h"
#include "platform/files.h"

namespace {

using formula::Real;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

// The characters of a number field, as a table (asked of every byte).
constexpr std::array<bool, 256> kNumberSet = [] {
  std::array<bool, 256> set{};
  for (const char* c = "*+-./0123456789Ee"; *c; ++c) set[static_cast<uint8_t>(*c)] = true;
  return set;
}();
bool InNumberSet(char c) {
  return kNumberSet[static_cast<uint8_t>(c)];
}

// The fields of the text: its runs of number characters, cut to 255.
std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i < text.size()) {
    if (!InNumberSet(text[i])) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < text.size() && InNumberSet(text[j])) ++j;
    fields.emplace_back(text.substr(i, std::min<size_t>(j - i, 255)));
    i = j + 1;  // the character after a field is consumed with it
  }
  return fields;
}

// The value of a field's text as a formula, remembered: most fields of an
// input come again in the inputs made from it, and compiling them afresh
// would cost as much as the reading checked. The memory is a fixed table
// (growing one would look to the fuzzer like a leak on every new field).
Real ValueOf(std::string_view field) {
  struct Known {
    std::array<char, 255> text;
    uint8_t length = 0;
    bool used = false;
    Real value = 0;
  };
  static std::array<Known, 4096> known;
  Known& k = known[std::hash<std::string_view>{}(field) % known.size()];
  if (k.used && std::string_view(k.text.data(), k.length) == field) return k.value;
  formula::FormulaCode f;
  const Real v = formula::CompileText(field, f) ? formula::EvaluateFormulaDirect(0, 0, f)
                                                : formula::UndefinedValue;
  std::copy(field.begin(), field.end(), k.text.begin());
  k.length = static_cast<uint8_t>(field.size());
  k.used = true;
  k.value = v;
  return v;
}

bool Same(Real a, Real b) {
  return std::memcmp(&a, &b, formula::kRealSize) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    formula::InitEvaluator();
    return true;
  }();
  (void)ready;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Refills every few dozen bytes, so that short texts have fields across them.
  platform::TextFile file;
  file.OpenBytes(text, 1 + size % 61);
  const std::vector<std::string_view> want = Fields(text);
  size_t reads = 0;
  for (;;) {
    Real v = 0;
    const int error = formula::ReadNumberField(file, v);
    if (error != 0) Fail("an error reading a readable file");
    if (!(std::fabs(v) < formula::UndefinedValue) && v != formula::UndefinedValue &&
        v != formula::UndefinedResult) {
      Fail("neither a number nor an undefined value");
    }
    if (reads == want.size()) {
      if (v != formula::UndefinedValue || !file.Eof()) Fail("more fields than the text holds");
      break;
    }
    if (!Same(v, ValueOf(want[reads]))) Fail("a field read otherwise than the text holds it");
    ++reads;
  }
  return 0;
}
