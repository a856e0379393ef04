// Any bytes as a value table's data file, read as the program reads it and
// fitted as it fits the table: at most 1000 numbers, each defined; a table
// that is built holds 2..500 points of the numbers' pairs in strictly
// ascending x; every fit of a degree below the point count either refuses
// (leaving the coefficients as they were) or leaves the terms above its
// degree 0, its polynomial is a number or UndefinedResult at every point,
// and its text holds numbers only.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "formula/evaluator.h"
#include "platform/files.h"
#include "stats/polyfit.h"
#include "stats/value_table.h"

namespace {

using formula::Real;
using stats::TablePoint;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "table file: %s\n", what);
  std::abort();
}

bool Defined(Real v) {
  return std::fabs(v) < formula::UndefinedValue;
}

bool IsPairOf(const TablePoint& p, const std::vector<Real>& numbers) {
  for (size_t i = 0; i + 1 < numbers.size(); i += 2)
    if (numbers[i] == p.x && numbers[i + 1] == p.y) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    formula::InitEvaluator();
    return true;
  }();
  (void)ready;
  platform::TextFile file;
  file.OpenBytes({reinterpret_cast<const char*>(data), size});
  const std::vector<Real> numbers = stats::ReadTableNumbers(file);
  if (numbers.size() > 2 * objects::kMaxTablePoints) Fail("more numbers than a table takes");
  for (Real v : numbers)
    if (!Defined(v)) Fail("an undefined number kept");

  std::vector<TablePoint> table;
  const stats::TableCheck check = stats::BuildTable(numbers, table);
  const size_t pairs = std::min(numbers.size() / 2, static_cast<size_t>(objects::kMaxTablePoints));
  if ((check == stats::TableCheck::kTooFew) != (pairs < 2)) Fail("too few points misjudged");
  if (check != stats::TableCheck::kOk) return 0;
  if (table.size() < 2 || table.size() > pairs) Fail("a table of a wrong size");
  for (size_t i = 0; i < table.size(); ++i) {
    if (i > 0 && !(table[i - 1].x < table[i].x)) Fail("x not strictly ascending");
    if (!IsPairOf(table[i], numbers)) Fail("a point that is no pair of the file");
  }

  const int top = std::min<int>(stats::kMaxDegree, static_cast<int>(table.size()) - 1);
  for (int d = 0; d <= top; ++d) {
    stats::Coefficients c;
    c.fill(7);
    const stats::Coefficients before = c;
    if (!stats::FitPolynomial(table, d, c)) {
      if (std::memcmp(&c, &before, sizeof c) != 0) Fail("a refused fit changed the coefficients");
      continue;
    }
    for (int i = d + 1; i <= stats::kMaxDegree; ++i)
      if (c[static_cast<size_t>(i)] != 0) Fail("a term above the degree");
    for (const TablePoint& p : table) {
      const Real y = stats::EvaluatePolynomial(c, d, p.x);
      if (!Defined(y) && y != formula::UndefinedResult) Fail("neither a number nor undefined");
    }
    // Written out as the caption shows it (empty when every term is 0).
    const std::string text = stats::PolynomialText(c, d);
    if (text.find("nan") != std::string::npos || text.find("inf") != std::string::npos)
      Fail("a coefficient written as no number");
  }
  return 0;
}
