// The fault rules of the evaluator and the operations both ways of running
// code share. Internal to the evaluator's files.
//
//   1. Module state
//   2. Fault flags and the final check
//   3. The operations
//   4. Reals compared by their bytes
//
// How faults are found: a fault makes an infinity or a NaN, and every
// operation gives a non-finite result when an operand is non-finite (the few
// that could hide one, a / inf, 0^b, a^0, arctan and e^v, look at their
// operands), so a fault always reaches the final result, which alone is
// checked (and then held against UndefinedValue). Intermediate values beyond
// 1e100 are fine. Logarithms and roots out of their domain and divisions by
// zero are refused before they are computed and raise no flags; after an
// overflow (or what follows it) the invalid-operation and overflow flags are
// taken back, and the control word is never changed.
//
// All but the module state has internal linkage in each file that includes
// it, so that every file of the evaluator inlines these functions as it
// would its own. Include this header (or one that includes it) after every
// other: the floating-point pragma below holds for the rest of the file.
#pragma once

#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "formula/compiler.h"
#include "formula/formula_code.h"
#include "formula/rounding.h"

#if defined(__clang__) && !defined(__EMSCRIPTEN__)  // WebAssembly has no flags
// The refusals above depend on the faulting operation never being computed:
// clang would otherwise compute a / 0 and sqrt(-1) ahead and pick the result
// by a select, raising the flags the refusal avoids. (g++ keeps to the
// floating-point exception semantics already.)
#pragma STDC FENV_ACCESS ON
#endif

namespace formula {

// ---------------------------------------------------------------------------
// 1. Module state

struct EvaluatorState {
  // ln 10, set again by InitEvaluator from the single-precision 10.
  Real ln10 = 2.302585092994045684017991454684364208L;
};
extern EvaluatorState g_evaluator;  // evaluator.cpp

namespace {

constexpr Real kPi = 3.14159265358979323846264338327950288L;
constexpr Real kHalfPi = kPi / 2;
// What an operation refused before computing gives: loading it raises nothing.
constexpr Real kDomainFault = std::numeric_limits<Real>::quiet_NaN();

inline bool IsFinite(Real v) {
  return std::isfinite(v);
}

// ---------------------------------------------------------------------------
// 2. Fault flags and the final check

// Takes back the invalid-operation and overflow flags of the x87 status word
// (with any that other code had raised before: reading the status word on
// entry would stall every evaluation until all earlier x87 work is done, which
// costs more than the evaluation). The control word, and so every exception
// mask, is loaded back as it was. Division by zero is never raised here.
[[gnu::noinline, maybe_unused]] void TakeBackFaultFlags() {
#if defined(__x86_64__) || defined(__i386__)
  constexpr uint16_t kInvalidOverflow = 0x01 | 0x08;
  uint16_t sw;
  asm volatile("fnstsw %0" : "=am"(sw) : : "memory");
  if ((sw & kInvalidOverflow) == 0) return;
  struct {
    uint16_t control, reserved0, status, reserved1;
    uint32_t rest[5];
  } env;
  asm volatile("fnstenv %0" : "=m"(env) : : "memory");
  env.status = uint16_t(env.status & ~kInvalidOverflow);
  asm volatile("fldenv %0" : : "m"(env) : "memory");
#elif defined(FE_INVALID) && defined(FE_OVERFLOW)  // WebAssembly has no flags to take back
  std::feclearexcept(FE_INVALID | FE_OVERFLOW);
#endif
}

[[gnu::noinline, maybe_unused]] Real Fault() {
  TakeBackFaultFlags();
  return UndefinedResult;
}

// Below the largest double under 1e100 a value is defined: a double bound
// loads faster than an extended one, and only the values near it need both.
constexpr double kSurelyDefined = 9.999999999999997e99;
static_assert(kSurelyDefined < UndefinedValue);

// The final result: a non-finite one is a fault (also a value pushed and never
// operated on); from UndefinedValue on it is undefined.
inline Real Finish(Real r) {
  if (std::fabs(r) < kSurelyDefined) [[likely]]
    return r;
  if (!IsFinite(r)) return Fault();
  return std::fabs(r) < UndefinedValue ? r : UndefinedResult;
}

// ---------------------------------------------------------------------------
// 3. The operations. Each returns a non-finite value for a fault (NaN when it
// refused to compute, raising nothing), and a non-finite value whenever an
// operand is non-finite: so a fault always reaches the final result.

enum BinaryOp : uint8_t { kAdd, kSub, kMul, kDiv, kPow, kPowInt };

// v - v == 0 tells a finite v without loading a bound.
inline bool FiniteByDifference(Real v) {
  return v - v == 0;
}

// a / inf would hide the fault that made the infinity.
inline Real Divide(Real a, Real b) {
  return (b == 0 || !FiniteByDifference(b)) ? kDomainFault : a / b;
}

// The same, a non-finite divisor noted in `poison`.
inline Real Divide(Real a, Real b, bool& poison) {
  if (b == 0) return kDomainFault;
  poison |= !FiniteByDifference(b);
  return a / b;
}

// The least magnitude whose square overflows: 2^(max_exponent / 2). Every
// smaller value squares, rounded to nearest, to at most the largest finite
// value (for the x87 format, (1 - 2^-64) * 2^8192 squares to below the
// midpoint between the largest value and 2^16384).
constexpr Real SquareOverflowBound() {
  Real b = 1;
  for (int i = 0; i < std::numeric_limits<Real>::max_exponent / 2; ++i) b *= 2;
  return b;
}
constexpr Real kSquareOverflow = SquareOverflowBound();

// base^n (n >= 1) by repeated squaring: r = 1; while n > 0: if n is odd,
// r = r * base; n = n div 2; base = base * base. The first factor is taken as
// it is (1 * v is v). The squaring after the last factor belongs to the rule:
// its overflow is a fault like that of any intermediate result. It is not
// computed: the base it would square is left in `last` (a value that
// overflowed on the way stays non-finite), and the squaring overflows exactly
// when |last| >= kSquareOverflow, which the caller looks at.
inline Real IntPower(Real base, uint32_t n, Real& last) {
  switch (n) {
    case 1:
      last = base;
      return base;
    case 2: {
      const Real sq = base * base;
      last = sq;
      return sq;
    }
    case 3: {
      const Real sq = base * base;
      last = sq;
      return base * sq;
    }
    case 0:
      last = 0;
      return 1;
  }
  while ((n & 1) == 0) {
    base = base * base;
    n >>= 1;
  }
  Real r = base;
  n >>= 1;
  while (n > 0) {
    base = base * base;
    if (n & 1) r = r * base;
    n >>= 1;
  }
  last = base;
  return r;
}

// Whether the squaring after the last factor overflows (or a value on the way
// did: then last is non-finite).
inline bool LastSquareOverflows(Real last) {
  return !(std::fabs(last) < kSquareOverflow);
}

inline Real IntPower(Real base, uint32_t n) {
  Real last;
  const Real r = IntPower(base, n, last);
  return LastSquareOverflows(last) ? kDomainFault : r;
}

inline bool IsIntegerExponent(Real b) {
  return b > 0 && b < 32767 && b == std::trunc(b);
}

[[gnu::noinline, maybe_unused]] Real Power(Real a, Real b) {
  if (!IsFinite(a) || !IsFinite(b)) return kDomainFault;  // 0^b and a^0 would hide it
  if (a == 0) return 0;
  if (b == 0) return 1;
  if (IsIntegerExponent(b)) return IntPower(a, static_cast<uint32_t>(b));
  const Real w = b * std::log(std::fabs(a));
  if (!IsFinite(w)) return w;
  const Real p = std::exp(w);  // |a|^b
  const Real d = std::fabs(b);
  int64_t m = 0;
  if (d >= 0.001L && d <= 1000) m = RoundHalfEven(d >= 1 ? d : 1 / d) & 1;
  return (m == 1 && a < 0) ? -p : p;
}

// a^n for the integer n >= 1 that the exponent was found to be when the code
// was translated; a fault of the last squaring is noted in `poison` instead
// of the result, so that the result waits for nothing but its own products.
inline Real PowerInt(Real a, uint32_t n, bool& poison) {
  if (n == 2) {
    // The square of a zero of either sign is +0, the 0 of the rule.
    const Real sq = a * a;
    poison |= LastSquareOverflows(sq);
    return sq;
  }
  if (a == 0) return 0;
  Real last;
  const Real r = IntPower(a, n, last);
  poison |= LastSquareOverflows(last);
  return r;
}

// q = v / sqrt(1 - v^2), the tangent of arcsin v; undefined from |v| = 1 on.
inline Real ArcsinTangent(Real v) {
  const Real s = 1 - v * v;
  if (!(s > 0)) return IsFinite(s) ? kDomainFault : s;  // -inf: v * v overflowed
  return v / std::sqrt(s);
}

template <uint8_t L>
inline Real Fn(Real v) {
  if constexpr (L == 'A') return std::sin(v);
  if constexpr (L == 'B') return std::cos(v);
  if constexpr (L == 'C') {
    const Real c = std::cos(v);
    return c == 0 ? kDomainFault : std::sin(v) / c;
  }
  if constexpr (L == 'D') {
    const Real s = std::sin(v);
    return s == 0 ? kDomainFault : std::cos(v) / s;
  }
  if constexpr (L == 'F') {
    const Real q = ArcsinTangent(v);
    return IsFinite(q) ? std::atan(q) : q;
  }
  if constexpr (L == 'G') {
    const Real q = ArcsinTangent(v);
    return IsFinite(q) ? kHalfPi - std::atan(q) : q;
  }
  // arctan and e^v of an infinity would hide it.
  if constexpr (L == 'H') return IsFinite(v) ? std::atan(v) : kDomainFault;
  if constexpr (L == 'I') return IsFinite(v) ? kHalfPi - std::atan(v) : kDomainFault;
  if constexpr (L == 'J') return IsFinite(v) ? std::exp(v) : kDomainFault;
  if constexpr (L == 'K') return v > 0 ? std::log(v) / g_evaluator.ln10 : kDomainFault;
  if constexpr (L == 'L') return v > 0 ? std::log(v) : kDomainFault;
  if constexpr (L == 'M') return std::fabs(v);
  if constexpr (L == 'N') return v < 0 ? kDomainFault : std::sqrt(v);
  if constexpr (L == 'Q') return std::trunc(v);
  return v;
}

#define TALX1_FUNCTION_LETTERS(X) \
  X('A') X('B') X('C') X('D') X('F') X('G') X('H') X('I') X('J') X('K') X('L') X('M') X('N') X('Q')

inline bool IsFunction(uint8_t b) {
  switch (b) {
#define TALX1_CASE(L) case L:
    TALX1_FUNCTION_LETTERS(TALX1_CASE)
#undef TALX1_CASE
    return true;
  }
  return false;
}

[[maybe_unused]] Real ApplyFunction(uint8_t letter, Real v) {
  switch (letter) {
#define TALX1_CASE(L) \
  case L:             \
    return Fn<L>(v);
    TALX1_FUNCTION_LETTERS(TALX1_CASE)
#undef TALX1_CASE
  }
  return v;
}

[[maybe_unused]] Real ApplyBinary(uint8_t op, Real a, Real b) {
  switch (op) {
    case kAdd:
      return a + b;
    case kSub:
      return a - b;
    case kMul:
      return a * b;
    case kDiv:
      return Divide(a, b);
    default:
      return Power(a, b);
  }
}

inline bool IsBinary(uint8_t b) {
  return b >= kCodeAdd && b <= kCodePower;
}
inline bool IsLeaf(uint8_t b) {
  return b <= kCodeArgument;
}

// ---------------------------------------------------------------------------
// 4. Reals compared by their bytes

// The significant bytes of a real (10 of the x87 extended format), compared
// as integers: no floating-point work, no flags.
constexpr size_t kRealBytes = std::numeric_limits<Real>::digits == 64 ? 10 : sizeof(Real);

inline bool SameReal(const Real& a, const Real& b) {
  if constexpr (kRealBytes == 10) {
    uint64_t a0, b0;
    uint16_t a1, b1;
    std::memcpy(&a0, &a, 8);
    std::memcpy(&b0, &b, 8);
    std::memcpy(&a1, reinterpret_cast<const char*>(&a) + 8, 2);
    std::memcpy(&b1, reinterpret_cast<const char*>(&b) + 8, 2);
    return a0 == b0 && a1 == b1;
  }
  return std::memcmp(&a, &b, kRealBytes) == 0;
}

}  // namespace
}  // namespace formula
