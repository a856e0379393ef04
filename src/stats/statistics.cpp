// Index: rounding and Sturges' rule; the three readers; the grid and the
// grouping; interval, median and means; the editor's lines.
#include "stats/statistics.h"

#include <algorithm>
#include <cmath>

#include "formula/evaluator.h"
#include "formula/format_number.h"
#include "formula/grid_point.h"
#include "formula/rounding.h"
#include "platform/files.h"

namespace stats {
namespace {

using formula::UndefinedValue;

constexpr int kLineWidth = 26;  // a line of the text editor

// The values scratch[1..num] sorted and checked, then copied into values.
ReadResult Accept(ValueArray& scratch, int num, int minimum, ValueArray& values) {
  ReadResult r;
  r.n = num;
  if (num < minimum) {
    r.status = ReadStatus::kTooFew;
    return r;
  }
  std::sort(scratch.begin() + 1, scratch.begin() + 1 + num);
  if (!SpreadUsable(scratch[1], scratch[static_cast<size_t>(num)])) {
    r.status = ReadStatus::kAllEqual;
    return r;
  }
  for (int i = num + 1; i <= kMaxSampleSize; ++i) scratch[static_cast<size_t>(i)] = UndefinedValue;
  values = scratch;
  r.status = ReadStatus::kAccepted;
  return r;
}

// A count m := Round(min(|f|, 1001)): bounded before it becomes an integer,
// so that a frequency of 1e50 fills the rest of the sample and no more.
int RepeatCount(Real f) {
  return static_cast<int>(
      formula::RoundHalfEven(std::min(std::fabs(f), static_cast<Real>(kMaxRepeat))));
}

// Repeats v m times from position p on, up to position 1000; p moves on by m.
void Fill(ValueArray& scratch, int& p, int m, Real v) {
  const int end = std::min(p + m - 1, kMaxSampleSize);
  for (int i = p; i <= end; ++i) scratch[static_cast<size_t>(i)] = v;
  p += m;
}

std::string Fmt(Real v) {
  return formula::FormatNumber(v);
}

}  // namespace

int SturgesIntervals(int n) {
  if (n < 1) n = 1;
  return static_cast<int>(
      formula::RoundHalfEven(std::log(static_cast<Real>(n)) * 3.322L / std::log(10.0L) + 1));
}

NumberSource FileNumbers(platform::TextFile& file) {
  return [&file](Real& v) {
    if (file.Eof()) return false;
    formula::ReadNumberField(file, v);
    return true;
  };
}

// --- Readers --------------------------------------------------------------------------
ReadResult ReadVariants(const NumberSource& next, ValueArray& values) {
  ValueArray scratch{};
  int num = 0;
  Real v = 0;
  while (num < kMaxSampleSize && next(v)) {
    if (std::fabs(v) < UndefinedValue) scratch[static_cast<size_t>(++num)] = v;
  }
  return Accept(scratch, num, kMinVariants, values);
}

ReadResult ReadFrequencies(const NumberSource& next, ValueArray& values) {
  ValueArray scratch{};
  int p = 1;
  Real v = 0, f = 0;
  while (p <= kMaxSampleSize && next(v)) {
    if (!next(f)) f = UndefinedValue;
    if (v < UndefinedValue && f < UndefinedValue) Fill(scratch, p, RepeatCount(f), v);
  }
  return Accept(scratch, std::min(p - 1, kMaxSampleSize), kMinFromPairs, values);
}

ReadResult ReadRelativeFrequencies(const NumberSource& next, int N, ValueArray& values) {
  ValueArray scratch{};
  int p = 1;
  Real sum = 0, v = 0, w = 0;
  while (p <= kMaxSampleSize && next(v)) {
    if (!next(w)) w = UndefinedValue;
    if (v < UndefinedValue && w < UndefinedValue) {
      sum += w;
      Fill(scratch, p, RepeatCount(static_cast<Real>(N) * w), v);
    }
  }
  if (!(std::fabs(sum - 1) <= kSumTolerance)) {
    ReadResult r;
    r.status = ReadStatus::kBadSum;
    r.sum = sum;
    return r;
  }
  ReadResult r = Accept(scratch, std::min(p - 1, kMaxSampleSize), kMinFromPairs, values);
  r.sum = sum;
  return r;
}

// --- Grouping -----------------------------------------------------------------------------
Real Boundary(Real a, Real b, int i, int k) {
  if (k < 1 || i >= k) return b;
  return formula::GridPoint(a, b, i, k);
}

bool CanGroup(const ValueArray& x, int n, int k, Real a, Real b) {
  if (n < 1 || n > kMaxSampleSize || k < kMinIntervals || k > kMaxIntervals) return false;
  if (!formula::IsDefined(a) || !formula::IsDefined(b)) return false;
  for (int i = 1; i <= n; ++i) {
    const Real v = x[static_cast<size_t>(i)];
    if (!formula::IsDefined(v)) return false;
    if (i > 1 && !(x[static_cast<size_t>(i - 1)] <= v)) return false;
  }
  return SpreadUsable(x[1], x[static_cast<size_t>(n)]);
}

bool SpreadUsable(Real smallest, Real largest) {
  // The highest bar of any grouping is at most 30 / (largest - smallest).
  return largest - smallest > kMaxIntervals / formula::UndefinedValue;
}

bool GroupSample(ValueArray& x, int n, int k, Real a, Real b, CountArray& cum, GroupArray& groups,
                 Grouping& g) {
  if (!CanGroup(x, n, k, a, b)) return false;
  const size_t un = static_cast<size_t>(n);
  x[0] = 0;
  x[un + 1] = 0;
  g = Grouping{};
  g.minValue = x[1];
  g.maxValue = x[un];
  g.a = std::min(a, x[1]);
  g.b = std::max(b, x[un]);
  g.h = (g.b - g.a) / k;
  cum.fill(0);
  groups.fill(SampleGroup{});

  // Runs, sum and sum of squares.
  Real s1 = 0, s2 = 0;
  size_t r = 1;
  int largest_run = 0;
  Real previous = x[1];
  for (size_t i = 1; i <= un; ++i) {
    if (x[i] == previous) {
      ++groups[r].count;
    } else {
      previous = x[i];
      largest_run = std::max<int>(largest_run, groups[r].count);
      ++r;
      groups[r].count = 1;
    }
    groups[r].last = static_cast<int16_t>(i);
    s1 += x[i];
    s2 += x[i] * x[i];
  }
  largest_run = std::max<int>(largest_run, groups[r].count);
  g.distinct = static_cast<int>(r);

  // Interval counts on the one grid: values below boundary i lie in 1..i.
  int below = 0;
  int most = 0, fewest = n + 1;
  int mode_interval = 1, mode_count = 0;
  for (int i = 1; i <= k; ++i) {
    if (i < k) {
      const Real t = Boundary(g.a, g.b, i, k);
      while (below < n && x[static_cast<size_t>(below) + 1] < t) ++below;
    } else {
      below = n;
    }
    cum[static_cast<size_t>(i)] = static_cast<int16_t>(below);
    const int ni = below - cum[static_cast<size_t>(i) - 1];
    most = std::max(most, ni);
    fewest = std::min(fewest, ni);
    if (ni >= mode_count) {  // ties go to the later interval
      mode_count = ni;
      mode_interval = i;
    }
  }
  const Real nh = static_cast<Real>(n) * g.h;
  g.maxDensity = most / nh;
  g.minDensity = fewest / nh;
  g.relFreqTop = static_cast<Real>(largest_run) / n;

  g.mean = s1 / n;
  g.stdDev = std::sqrt(std::fabs(s2 / n - g.mean * g.mean));
  if (g.stdDev == 0) g.stdDev = 0.001L;

  // Mode: interpolated in the modal interval, or its midpoint when every
  // distinct value has an interval of its own.
  auto count_of = [&](int i) -> int {
    if (i < 1 || i > k) return 0;
    return cum[static_cast<size_t>(i)] - cum[static_cast<size_t>(i) - 1];
  };
  const Real left = Boundary(g.a, g.b, mode_interval - 1, k);
  if (k == g.distinct) {
    g.mode = left + g.h / 2;
  } else {
    const int m = mode_count, p = count_of(mode_interval - 1), q = count_of(mode_interval + 1);
    const int divisor = 2 * m - p - q;
    g.mode = divisor > 0 ? left + static_cast<Real>(m - p) * g.h / divisor : left + g.h / 2;
  }
  g.median = Median(x, n);
  return true;
}

int IntervalOf(Real a, Real b, int k, Real x) {
  if (k < 1) return 1;
  int i = 1;
  // Each boundary is taken afresh from the grid, and the walk stops at k:
  // a width absorbed by a large a can neither stall it nor run it past k.
  while (i < k && Boundary(a, b, i, k) < x) ++i;
  return i;
}

Real Median(const ValueArray& x, int n) {
  if (n < 1 || n > kMaxSampleSize) return 0;
  const size_t un = static_cast<size_t>(n);
  if (n % 2 == 1) return x[(un + 1) / 2];
  return (x[un / 2] + x[un / 2 + 1]) / 2;
}

Means SampleMeans(const ValueArray& x, int n) {
  Means m;
  if (n < 1 || n > kMaxSampleSize) return m;
  Real inverse_sum = 0, square_sum = 0, log_sum = 0;
  bool zero = false, negative = false;
  for (size_t i = 1; i <= static_cast<size_t>(n); ++i) {
    const Real v = x[i];
    if (v != 0) {
      inverse_sum += 1 / v;
      log_sum += std::log(std::fabs(v));
      if (v < 0) negative = !negative;
    } else {
      zero = true;
    }
    square_sum += v * v;
  }
  m.harmonic = inverse_sum != 0 ? n / inverse_sum : 0;
  m.quadratic = std::sqrt(square_sum / n);
  // The logarithms' mean instead of the running product: the product of a
  // thousand values leaves the range long before their mean does.
  m.geometric = zero ? 0 : (negative ? -1 : 1) * std::exp(log_sum / n);
  return m;
}

// --- Lines for the editor -------------------------------------------------------------------
std::vector<std::string> VariantLines(const ValueArray& x, int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= std::min(n, kMaxSampleSize); ++i)
    lines.push_back(Fmt(x[static_cast<size_t>(i)]));
  return lines;
}

namespace {
// The runs 1..distinct up to the first whose last index is not a value's.
template <class Line>
std::vector<std::string> RunLines(const ValueArray& x, const GroupArray& groups, int distinct,
                                  Line&& line) {
  std::vector<std::string> lines;
  for (int r = 1; r <= std::min(distinct, kMaxSampleSize); ++r) {
    const SampleGroup& g = groups[static_cast<size_t>(r)];
    if (g.last < 1 || g.last > kMaxSampleSize) break;
    if (!line(x[static_cast<size_t>(g.last)], g.count, lines)) break;
  }
  return lines;
}
}  // namespace

std::vector<std::string> FrequencyLines(const ValueArray& x, const GroupArray& groups,
                                        int distinct) {
  return RunLines(x, groups, distinct, [](Real v, int count, std::vector<std::string>& lines) {
    lines.push_back(Fmt(v) + " " + std::to_string(count));
    return lines.size() < static_cast<size_t>(kMaxSampleSize);
  });
}

std::vector<std::string> RelativeFrequencyLines(const ValueArray& x, const GroupArray& groups,
                                                int distinct, int n) {
  const int size = std::max(n, 1);
  return RunLines(x, groups, distinct, [size](Real v, int count, std::vector<std::string>& lines) {
    const std::string value = Fmt(v);
    std::string line = value + " " + Fmt(static_cast<Real>(count) / size);
    if (line.size() > kLineWidth)
      line = value + " " + std::to_string(count) + "/" + std::to_string(size);
    if (line.size() <= kLineWidth) {
      if (lines.size() >= static_cast<size_t>(kMaxSampleSize)) return false;
      lines.push_back(line);
    } else {
      // The pair on two lines, or not at all when only one line is left.
      if (lines.size() + 2 > static_cast<size_t>(kMaxSampleSize)) return false;
      lines.push_back(value);
      lines.push_back(std::to_string(count) + "/" + std::to_string(size));
    }
    return lines.size() < static_cast<size_t>(kMaxSampleSize);
  });
}

}  // namespace stats
