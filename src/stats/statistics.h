// The numerics of a statistical sample, apart from any screen: reading the
// three entry forms from a stream of numbers, grouping the sorted values into
// k equal intervals, the runs of equal values, mean, standard deviation, mode
// and median, the interval of a point, the four means of the characteristics
// window, and the data lines the editor starts from. Arrays are indexed as
// stored: values[1..n], cum[0..k], groups[1..distinct].
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "formula/formula_code.h"

namespace platform {
class TextFile;
}

namespace stats {

using formula::Real;

inline constexpr int kMaxSampleSize = 1000;
inline constexpr int kSampleArraySize = 1002;  // entries 0..1001
inline constexpr int kMinIntervals = 2;
inline constexpr int kMaxIntervals = 30;
inline constexpr int kMinVariants = 5;   // a variants file needs this many values
inline constexpr int kMinFromPairs = 4;  // the frequency forms need this many
inline constexpr int kInitialSize = 50;  // n of a new, empty sample
inline constexpr int kMaxRepeat = 1001;  // a frequency beyond this fills nothing more
inline constexpr Real kSumTolerance = 0.001L;

// A run of equal values: how many, and the index of its last element.
struct SampleGroup {
  int16_t count = 0;
  int16_t last = 0;
  bool operator==(const SampleGroup&) const = default;
};

using ValueArray = std::array<Real, kSampleArraySize>;
using CountArray = std::array<int16_t, kSampleArraySize>;
using GroupArray = std::array<SampleGroup, kSampleArraySize>;

// Sturges' rule: Round(1 + 3.322 log10 n), computed as ln(n) 3.322 / ln 10 + 1.
int SturgesIntervals(int n);

// --- Reading the entry forms ---------------------------------------------------------
// The next number of a data file: false at its end; otherwise v is the number
// or UndefinedValue (a run that does not compile).
using NumberSource = std::function<bool(Real& v)>;
// The numbers of an open data file (formula::ReadNumberField, field by field).
NumberSource FileNumbers(platform::TextFile& file);

enum class ReadStatus {
  kAccepted,
  kTooFew,    // fewer than 5 variants or 4 values: refused without a message
  kAllEqual,  // "Недопустимая выборка": all equal, or spread over 3e-99 at most
  kBadSum,    // relative frequencies not summing to 1 within 0.001
};
struct ReadResult {
  ReadStatus status = ReadStatus::kTooFew;
  int n = 0;     // values taken (on acceptance)
  Real sum = 0;  // the relative frequencies' sum (relative form)
};

// Each fills values[1..n] sorted ascending and values[n+1..1000] with
// UndefinedValue on acceptance; on refusal values is untouched.
// Variants: at most 1000 numbers of magnitude below 1e100.
ReadResult ReadVariants(const NumberSource& next, ValueArray& values);
// Value-frequency pairs: each value repeated Round(min(|f|, 1001)) times, up to
// position 1000; a pair with a member not below 1e100 is skipped.
ReadResult ReadFrequencies(const NumberSource& next, ValueArray& values);
// Value-relative-frequency pairs for a sample of size N: each value repeated
// Round(min(|N w|, 1001)) times; the sum of w must be 1 within 0.001.
ReadResult ReadRelativeFrequencies(const NumberSource& next, int N, ValueArray& values);

// --- Grouping ----------------------------------------------------------------------
// Boundary i (0..k) of k equal intervals over [a, b]: the grid point
// a + (i (b - a)) / k (formula::GridPoint), the one grid every count, chart,
// table and test uses; boundary k is b itself.
Real Boundary(Real a, Real b, int i, int k);

// What recomputation derives from values[1..n] over [a, b] with k intervals.
struct Grouping {
  Real a = 0, b = 0;  // the domain, widened to hold every value
  Real h = 0;         // interval width
  int distinct = 0;   // runs of equal values
  Real minValue = 0, maxValue = 0;
  Real mean = 0, stdDev = 0;
  Real mode = 0, median = 0;
  Real maxDensity = 0, minDensity = 0;
  Real relFreqTop = 0;  // largest run count / n
};

// Whether values from smallest to largest can be grouped: they spread over
// more than 3e-99, so that no histogram bar reaches the undefined height
// 1e100 (the readers refuse a narrower sample as one of equal values).
bool SpreadUsable(Real smallest, Real largest);
// Whether n, k and the values can be grouped: 1 <= n <= 1000, 2 <= k <= 30,
// values[1..n] ascending and defined, with a usable spread; a and b defined.
bool CanGroup(const ValueArray& values, int n, int k, Real a, Real b);
// Groups the sample: values[0] and values[n+1] := 0, cum and groups cleared
// whole and filled (cum[i] = values in intervals 1..i; a value on an inner
// boundary counts to the right; cum[k] = n). False, and nothing changed,
// when CanGroup fails.
bool GroupSample(ValueArray& values, int n, int k, Real a, Real b, CountArray& cum,
                 GroupArray& groups, Grouping& out);

// The interval 1..k of a point (a point on an inner boundary belongs to the
// interval on its left; left of a gives 1, right of b gives k).
int IntervalOf(Real a, Real b, int k, Real x);

// Median of values[1..n] (sorted).
Real Median(const ValueArray& values, int n);

// The three means of the characteristics window over values[1..n].
struct Means {
  Real harmonic = 0;   // n / sum(1/x) over the non-zero values; 0 when that sum is 0
  Real geometric = 0;  // sign * exp(sum ln|x| / n); 0 when a value is 0
  Real quadratic = 0;  // sqrt(sum x^2 / n)
};
Means SampleMeans(const ValueArray& values, int n);

// --- Lines for the editor -------------------------------------------------------------
// The data lines a keyboard form starts from, at most 1000 of them (each at
// most 26 characters; the editor pads them): variants one a line; value and
// run count; value and relative frequency count / n, written as count/n when
// the formatted quotient would not fit, and on a line of its own when even
// that would not fit (the readers take numbers in pairs, not by lines).
std::vector<std::string> VariantLines(const ValueArray& values, int n);
std::vector<std::string> FrequencyLines(const ValueArray& values, const GroupArray& groups,
                                        int distinct);
std::vector<std::string> RelativeFrequencyLines(const ValueArray& values, const GroupArray& groups,
                                                int distinct, int n);

}  // namespace stats
