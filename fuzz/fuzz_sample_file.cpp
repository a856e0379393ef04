// Any bytes as a sample's data file in one of its three forms (variants,
// value and frequency pairs, value and relative frequency pairs; the first
// byte chooses the form and the sample size of the relative form, the rest
// is the file), read as the program reads it and then grouped and measured
// as the characteristics window shows it. An accepted sample holds 4..1000
// sorted defined values with the rest undefined; it groups into any number
// of intervals, the counts adding up to n and the runs to the values; the
// median and the mean lie between the smallest and the largest value; the
// means are numbers; the editor's lines of it are at most 1000 of at most
// 26 characters. A refused sample leaves the values as they were.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formula/evaluator.h"
#include "formula/format_number.h"
#include "platform/files.h"
#include "stats/statistics.h"

namespace {

using formula::Real;
using namespace stats;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "sample file: %s\n", what);
  std::abort();
}

void CheckLines(const std::vector<std::string>& lines) {
  if (lines.size() > static_cast<size_t>(kMaxSampleSize)) Fail("more lines than the editor holds");
  for (const std::string& l : lines)
    if (l.size() > 26) Fail("a line wider than the editor");
}

bool Between(Real v, Real lo, Real hi) {
  const Real slack = (std::fabs(lo) + std::fabs(hi)) * 1e-15L;
  return v >= lo - slack && v <= hi + slack;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    formula::InitEvaluator();
    return true;
  }();
  (void)ready;
  if (size < 1) return 0;
  const int form = data[0] % 3;
  const int N = 5 + (data[0] / 3) * 995 / 85;  // 5..1000, as the prompt allows
  platform::TextFile file;
  file.OpenBytes({reinterpret_cast<const char*>(data) + 1, size - 1});
  const NumberSource next = FileNumbers(file);

  static ValueArray values;
  values.fill(12345);
  ReadResult r;
  switch (form) {
    case 0:
      r = ReadVariants(next, values);
      break;
    case 1:
      r = ReadFrequencies(next, values);
      break;
    default:
      r = ReadRelativeFrequencies(next, N, values);
  }
  if (r.status != ReadStatus::kAccepted) {
    for (Real v : values)
      if (v != 12345) Fail("a refused sample changed the values");
    return 0;
  }
  const int n = r.n;
  if (n < kMinFromPairs || n > kMaxSampleSize || (form == 0 && n < kMinVariants))
    Fail("a sample of a wrong size");
  for (int i = 1; i <= kMaxSampleSize; ++i) {
    const Real v = values[static_cast<size_t>(i)];
    if (i <= n && !formula::IsDefined(v)) Fail("an undefined value taken");
    if (i > 1 && i <= n && !(values[static_cast<size_t>(i) - 1] <= v)) Fail("values not sorted");
    if (i > n && v != formula::UndefinedValue) Fail("a place beyond n not undefined");
  }
  const Real lo = values[1], hi = values[static_cast<size_t>(n)];
  if (!SpreadUsable(lo, hi)) Fail("an accepted sample of equal values");

  const int k = std::clamp(SturgesIntervals(n) + static_cast<int>(size % 7) - 3, kMinIntervals,
                           kMaxIntervals);
  CountArray cum;
  GroupArray groups;
  Grouping g;
  if (!GroupSample(values, n, k, lo, hi, cum, groups, g)) Fail("an accepted sample not grouped");
  if (cum[0] != 0 || cum[static_cast<size_t>(k)] != n) Fail("the counts do not add up to n");
  for (int i = 1; i <= k; ++i)
    if (cum[static_cast<size_t>(i)] < cum[static_cast<size_t>(i) - 1]) Fail("a negative count");
  int run_total = 0;
  for (int i = 1; i <= g.distinct; ++i) {
    run_total += groups[static_cast<size_t>(i)].count;
    if (groups[static_cast<size_t>(i)].last != run_total) Fail("a run ends elsewhere");
  }
  if (run_total != n) Fail("the runs do not add up to n");
  if (!Between(g.median, lo, hi) || g.median != Median(values, n)) Fail("the median");
  if (!Between(g.mean, lo, hi)) Fail("the mean beyond the values");
  if (!std::isfinite(g.stdDev) || g.stdDev < 0) Fail("the deviation");
  for (int i = 1; i <= n; ++i) {
    const int at = IntervalOf(g.a, g.b, k, values[static_cast<size_t>(i)]);
    if (at < 1 || at > k) Fail("a value outside the intervals");
  }

  const Means m = SampleMeans(values, n);
  for (Real v : {m.harmonic, m.geometric, m.quadratic, g.mode, g.maxDensity, g.minDensity})
    if (!std::isfinite(v)) Fail("a measure that is no number");
  for (Real v : {m.harmonic, m.geometric, m.quadratic, g.mean, g.stdDev})
    if (formula::FormatNumber(v).empty()) Fail("a measure without a text");

  CheckLines(VariantLines(values, n));
  CheckLines(FrequencyLines(values, groups, g.distinct));
  CheckLines(RelativeFrequencyLines(values, groups, g.distinct, n));
  return 0;
}
