// Any bytes as a data text file read number by number with ReadNumberField,
// as samples and value tables are read (from the bytes in memory, a buffer
// at a time as from the file). The reads end (each takes at least one
// character), every field is a run of number characters as the file holds
// it (across the buffer's refills too), and every value is a number,
// UndefinedResult, or UndefinedValue for a field that does not compile.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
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

bool InNumberSet(char c) {
  return std::strchr("*+-./0123456789Ee", c) != nullptr && c != 0;
}

// The fields of the text: its runs of number characters, cut to 255.
std::vector<std::string> Fields(std::string_view text) {
  std::vector<std::string> fields;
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
// would cost as much as the reading checked.
Real ValueOf(const std::string& field) {
  static std::unordered_map<std::string, Real> known;
  if (const auto it = known.find(field); it != known.end()) return it->second;
  if (known.size() > 200000) known.clear();
  formula::FormulaCode f;
  const Real v =
      formula::CompileText(field, f) ? formula::EvaluateFormulaDirect(0, 0, f) : formula::UndefinedValue;
  known.emplace(field, v);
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
  platform::TextFile file;
  file.OpenBytes(text);
  const std::vector<std::string> want = Fields(text);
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
