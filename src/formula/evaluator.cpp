// The formula evaluator and its companions.
//
//   1. Module state, fault flags
//   2. The operations (shared by both ways of running code)
//   3. EvaluateFormulaDirect: the stored code, byte by byte
//   4. Translation: code -> expression tree -> accumulator program
//   5. The per-thread translations and EvaluateFormula
//   6. Companions: derivative, sign class, number fields, copies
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
// Why a translation: running the bytes keeps every value on a memory stack,
// and an 80-bit load or store costs several times an x87 addition. The
// translation (derived from the code, never stored) is an accumulator
// program: the top of the stack, x and y stay in registers; leaves and
// leaf-op-leaf subexpressions are direct operands; the two sides of an
// operation are ordered so that the fewest values are put aside; constants
// that a double holds exactly are loaded as doubles; integer exponents are
// decided once; a leaf-op-leaf value that occurs again is computed once; the
// leading 0 of a compiled formula is added at the end. It computes the same
// operations on the same operands, so its results are bit-identical (+ and *
// are commutative in IEEE arithmetic, also for signed zeros; a fault anywhere
// gives UndefinedResult whichever side ran first). A short program of a
// common shape (a leaf, leaf op leaf, (leaf op leaf) op leaf, a sum or
// difference of two products or squares and a leaf, a shared value taken
// again and again) also gets a small function of its own, with no frame and
// no dispatch, which both calls use. The tests and the fuzz target hold the
// two ways of running code to the same bits.
#include "formula/evaluator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "formula/compiler.h"
#include "formula/rounding.h"
#include "platform/files.h"
#include "platform/input.h"

#if defined(__clang__) && !defined(__EMSCRIPTEN__)  // WebAssembly has no flags
// The refusals above depend on the faulting operation never being computed:
// clang would otherwise compute a / 0 and sqrt(-1) ahead and pick the result
// by a select, raising the flags the refusal avoids. (g++ keeps to the
// floating-point exception semantics already.)
#pragma STDC FENV_ACCESS ON
#endif

namespace formula {
namespace {

// ---------------------------------------------------------------------------
// 1. Module state, fault flags

struct EvaluatorState {
  // ln 10, set again by InitEvaluator from the single-precision 10.
  Real ln10 = 2.302585092994045684017991454684364208L;
};
EvaluatorState g_evaluator;

constexpr Real kPi = 3.14159265358979323846264338327950288L;
constexpr Real kHalfPi = kPi / 2;
// What an operation refused before computing gives: loading it raises nothing.
constexpr Real kDomainFault = std::numeric_limits<Real>::quiet_NaN();

inline bool IsFinite(Real v) {
  return std::isfinite(v);
}

// Takes back the invalid-operation and overflow flags of the x87 status word
// (with any that other code had raised before: reading the status word on
// entry would stall every evaluation until all earlier x87 work is done, which
// costs more than the evaluation). The control word, and so every exception
// mask, is loaded back as it was. Division by zero is never raised here.
[[gnu::noinline]] void TakeBackFaultFlags() {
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

[[gnu::noinline]] Real Fault() {
  TakeBackFaultFlags();
  return UndefinedResult;
}

// The final result: a non-finite one is a fault (also a value pushed and never
// operated on); from UndefinedValue on it is undefined.
inline Real Finish(Real r) {
  // Below the largest double under 1e100 a value is defined: a double bound
  // loads faster than an extended one, and only the values near it need both.
  constexpr double kSurelyDefined = 9.999999999999997e99;
  static_assert(kSurelyDefined < UndefinedValue);
  if (std::fabs(r) < kSurelyDefined) [[likely]]
    return r;
  if (!IsFinite(r)) return Fault();
  return std::fabs(r) < UndefinedValue ? r : UndefinedResult;
}

// ---------------------------------------------------------------------------
// 2. The operations. Each returns a non-finite value for a fault (NaN when it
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

[[gnu::noinline]] Real Power(Real a, Real b) {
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

Real ApplyFunction(uint8_t letter, Real v) {
  switch (letter) {
#define TALX1_CASE(L) \
  case L:             \
    return Fn<L>(v);
    TALX1_FUNCTION_LETTERS(TALX1_CASE)
#undef TALX1_CASE
  }
  return v;
}

Real ApplyBinary(uint8_t op, Real a, Real b) {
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

}  // namespace

// ---------------------------------------------------------------------------
// 3. The stored code, byte by byte

Real EvaluateFormulaDirect(Real x, Real y, const FormulaCode& formula) {
  Real slot[kStackPlaces];
  int t = 0;  // values on the stack
  const ShortString& code = formula.code;
  for (int i = 0; i < code.length; ++i) {
    const uint8_t b = code.bytes[i];
    if (b <= kCodeLastConstant || b == kCodeY || b == kCodeArgument) {
      if (t == kStackPlaces) return UndefinedResult;
      slot[t++] = b == kCodeArgument ? x : b == kCodeY ? y : formula.constants[b];
    } else if (b == kCodeSwap) {
      if (t < 2) return UndefinedResult;
      const Real top = slot[t - 1];
      slot[t - 1] = slot[t - 2];
      slot[t - 2] = top;
    } else if (IsBinary(b)) {
      if (t < 2) return UndefinedResult;
      const Real r = ApplyBinary(uint8_t(b - kCodeAdd), slot[t - 2], slot[t - 1]);
      if (!IsFinite(r)) return Fault();
      slot[t - 2] = r;
      --t;
    } else if (IsFunction(b)) {
      if (t < 1) return UndefinedResult;
      const Real r = ApplyFunction(b, slot[t - 1]);
      if (!IsFinite(r)) return Fault();
      slot[t - 1] = r;
    }
    // any other byte does nothing
  }
  if (t == 0) return UndefinedResult;
  return Finish(slot[t - 1]);
}

namespace {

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

// ---------------------------------------------------------------------------
// 4. Translation
//
// The program works on `top` (a register) and a stack of put-aside values.
// An instruction computes A op B into top, where by its form A and B are:
//   LL leaf, leaf   TL top, leaf   LT leaf, top   TS top, popped   ST popped, top
//   TE top, E       ET E, top      (E = leaf sub leaf, computed and checked first)
// Leaves are code bytes: 0x00..0x1C constants, 0x1D y, 0x1E x.

// kTEP, kETP: TE, ET with an E that is a general power (which calls the library).
enum Form : uint8_t { kLL, kTL, kLT, kTS, kST, kTE, kET, kTEP, kETP };
constexpr uint8_t kAsDouble = 0x40;   // in an operand byte: load the constant as a double
constexpr uint8_t kLeafIndex = 0x1F;  // the code byte in an operand byte
constexpr uint8_t kKindLoad = 0;      // top = leaf a
constexpr uint8_t kKindPush = 1;      // put top aside
constexpr uint8_t kKindEnd = 2;       // the last instruction
constexpr uint8_t kKindEndAdd = 3;    // the last: top = leaf a + top (most compiled
                                      // formulas end by adding their leading 0)
// A leaf-op-leaf value that occurs more than once ((X+1)*((X+1)*...)) is
// computed once and kept as the shared value s: the same operation on the same
// operands gives the same bits.
constexpr uint8_t kKindLoadShared = 4;  // top = s
// top = s = leaf a op leaf b; s = leaf a op leaf b; top = top op s; top = s op top
constexpr uint8_t LLSKind(BinaryOp op) {
  return uint8_t(80 + (op == kPowInt ? 4 : op));
}
constexpr uint8_t SetSharedKind(BinaryOp op) {
  return uint8_t(145 + (op == kPowInt ? 4 : op));
}
constexpr uint8_t TSharedKind(BinaryOp op) {
  return uint8_t(85 + op);
}  // op + - * /
constexpr uint8_t SharedTKind(BinaryOp op) {
  return uint8_t(89 + op);
}
// TE and ET with both operations in the kind (op + - * /, sub any but kPow).
constexpr uint8_t EKind(bool et, BinaryOp op, BinaryOp sub) {
  return uint8_t(160 + (et ? 32 : 0) + op * 6 + sub);
}
constexpr uint8_t BinKind(Form f, BinaryOp op) {
  return uint8_t(8 + f * 8 + op);
}
constexpr uint8_t kKindUnaryTop = 96;    // + letter - 'A': top = f(top)
constexpr uint8_t kKindUnaryLeaf = 128;  // + letter - 'A': top = f(leaf a)

struct Instr {
  uint8_t kind, a, b, sub;
};

constexpr int kMaxInstr = 257;  // one for each code byte at most, and the end
enum Mode : uint8_t { kModeRun, kModeUndefined, kModeDirect };

struct Program {
  uint8_t mode;
  uint16_t count;
  // The constants as translated (checked against the formula's before each
  // run), by index; those that a double holds exactly also as doubles, whose
  // load costs a fraction of an 80-bit one (operand bytes with kAsDouble).
  Real leaves[kConstantCount];
  double double_leaves[kConstantCount];
  uint8_t used[kConstantCount];  // the constants the code uses
  uint8_t used_count;
  bool uses_y;       // else y is never loaded
  bool uses_shared;  // a shared value is kept
  Instr ins[kMaxInstr];
  // For integer powers with a constant exponent: its integer, by constant index.
  uint32_t pow_n[kConstantCount];
};

struct Node {
  uint8_t type;  // 0 leaf, 1 function, 2 binary
  uint8_t op;    // leaf byte, function letter or BinaryOp
  uint8_t left, right;
  uint8_t need;  // values put aside while it is computed
};

class Translator {
 public:
  Translator(const FormulaCode& f, Program& p) : formula_(f), p_(p) {}

  void Run() {
    p_.count = 0;
    p_.mode = kModeUndefined;
    p_.used_count = 0;
    p_.uses_y = false;
    p_.uses_shared = false;
    int root = 0;
    const Mode m = BuildTree(root);
    if (m != kModeRun) {
      p_.mode = m;
      return;
    }
    const int zero = TakeLeadingZero(root);
    CountKeys(root);
    Gen(root);
    if (zero >= 0) {
      Emit(kKindEndAdd, Operand(zero));
    } else {
      Emit(kKindEnd);
    }
    p_.mode = (ok_ && max_aside_ <= kStackPlaces) ? kModeRun : kModeDirect;
  }

 private:
  Mode BuildTree(int& root) {
    int stack[kStackPlaces];
    int t = 0;
    const ShortString& code = formula_.code;
    for (int i = 0; i < code.length; ++i) {
      const uint8_t b = code.bytes[i];
      if (IsLeaf(b)) {
        if (t == kStackPlaces) return kModeUndefined;
        Use(b);
        stack[t++] = Add({0, b, 0, 0, 0});
      } else if (b == kCodeSwap) {
        if (t < 2) return kModeUndefined;
        std::swap(stack[t - 1], stack[t - 2]);
      } else if (IsBinary(b)) {
        if (t < 2) return kModeUndefined;
        const int l = stack[t - 2], r = stack[t - 1];
        stack[t - 2] = Add({2, uint8_t(b - kCodeAdd), uint8_t(l), uint8_t(r), Need2(l, r)});
        --t;
      } else if (IsFunction(b)) {
        if (t < 1) return kModeUndefined;
        stack[t - 1] = Add({1, b, uint8_t(stack[t - 1]), 0, nodes_[stack[t - 1]].need});
      }
    }
    if (t == 0) return kModeUndefined;
    // Values left below the result still had to be computed (and may fault):
    // such code is not the compiler's; run it byte by byte.
    if (t > 1) return kModeDirect;
    root = stack[0];
    return kModeRun;
  }

  void Use(uint8_t b) {
    if (b == kCodeY) p_.uses_y = true;
    if (b > kCodeLastConstant) return;
    for (int i = 0; i < p_.used_count; ++i) {
      if (p_.used[i] == b) return;
    }
    p_.used[p_.used_count++] = b;
    p_.leaves[b] = formula_.constants[b];
  }

  // The operand byte of a leaf node.
  uint8_t Operand(int i) const {
    const uint8_t b = nodes_[i].op;
    if (b > kCodeLastConstant) return b;
    const Real c = formula_.constants[b];
    const bool in_range = c == 0 || (std::fabs(c) >= std::numeric_limits<double>::min() &&
                                     std::fabs(c) <= std::numeric_limits<double>::max());
    if (!in_range || !SameReal(static_cast<Real>(static_cast<double>(c)), c)) return b;
    p_.double_leaves[b] = static_cast<double>(c);
    return uint8_t(b | kAsDouble);
  }

  int Add(Node n) {
    nodes_[count_] = n;
    return count_++;
  }

  bool Leaf(int i) const { return nodes_[i].type == 0; }
  bool Simple(int i) const {
    const Node& n = nodes_[i];
    return n.type == 2 && Leaf(n.left) && Leaf(n.right);
  }
  bool DirectOperand(int i) const { return Leaf(i) || Simple(i); }

  uint8_t Need2(int l, int r) const {
    if (DirectOperand(l) && DirectOperand(r)) return 0;
    if (DirectOperand(r)) return nodes_[l].need;
    if (DirectOperand(l)) return nodes_[r].need;
    const int a = nodes_[l].need, b = nodes_[r].need;
    return uint8_t(a == b ? a + 1 : std::max(a, b));
  }

  void Emit(uint8_t kind, uint8_t a = 0, uint8_t b = 0, uint8_t sub = 0) {
    if (p_.count == kMaxInstr) {
      ok_ = false;
      return;
    }
    p_.ins[p_.count++] = {kind, a, b, sub};
  }

  // kPowInt when the exponent is a constant leaf holding a small positive integer.
  BinaryOp OpWithExponent(BinaryOp op, uint8_t exponent_leaf) {
    if (op != kPow || exponent_leaf > kCodeLastConstant) return op;
    const Real b = formula_.constants[exponent_leaf];
    if (!IsIntegerExponent(b)) return op;
    p_.pow_n[exponent_leaf] = static_cast<uint32_t>(b);
    return kPowInt;
  }

  void Gen(int i) {
    const Node& n = nodes_[i];
    if (n.type == 0) {
      Emit(kKindLoad, Operand(i));
      return;
    }
    if (n.type == 1) {
      const uint8_t f = uint8_t(n.op - 'A');
      if (Leaf(n.left)) {
        Emit(uint8_t(kKindUnaryLeaf + f), Operand(n.left));
      } else {
        Gen(n.left);
        Emit(uint8_t(kKindUnaryTop + f));
      }
      return;
    }
    const BinaryOp op = BinaryOp(n.op);
    const int l = n.left, r = n.right;
    if (Leaf(l) && Leaf(r)) {
      const BinaryOp o = OpWithExponent(op, nodes_[r].op);
      const uint16_t k = Key(i);
      if (shared_ == k) {
        Emit(kKindLoadShared);
      } else if (o != kPow && key_count_[k] > 1) {
        Emit(LLSKind(o), Operand(l), Operand(r));
        shared_ = k;
        p_.uses_shared = true;
      } else {
        Emit(BinKind(kLL, o), Operand(l), Operand(r));
      }
    } else if (Leaf(r)) {
      Gen(l);
      Emit(BinKind(kTL, OpWithExponent(op, nodes_[r].op)), Operand(r));
    } else if (Leaf(l)) {
      Gen(r);
      Emit(BinKind(kLT, op), Operand(l));
    } else if (Simple(r)) {
      Gen(l);
      EmitE(kTE, op, r);
    } else if (Simple(l)) {
      Gen(r);
      EmitE(kET, op, l);
    } else if (nodes_[l].need >= nodes_[r].need) {
      Gen(l);
      Push();
      Gen(r);
      Emit(BinKind(kST, op));
      --aside_;
    } else {
      Gen(r);
      Push();
      Gen(l);
      Emit(BinKind(kTS, op));
      --aside_;
    }
  }

  void EmitE(Form form, BinaryOp op, int e) {
    const Node& s = nodes_[e];
    const BinaryOp sub = OpWithExponent(BinaryOp(s.op), nodes_[s.right].op);
    const uint16_t k = Key(e);
    if (op < kPow && sub != kPow && (shared_ == k || key_count_[k] > 1)) {
      if (shared_ != k) {
        Emit(SetSharedKind(sub), Operand(s.left), Operand(s.right));
        shared_ = k;
        p_.uses_shared = true;
      }
      Emit(form == kET ? SharedTKind(op) : TSharedKind(op));
      return;
    }
    if (sub != kPow && op < kPow) {
      Emit(EKind(form == kET, op, sub), Operand(s.left), Operand(s.right), sub);
      return;
    }
    if (sub == kPow) form = form == kTE ? kTEP : kETP;
    Emit(BinKind(form, op), Operand(s.left), Operand(s.right), sub);
  }

  void Push() {
    Emit(kKindPush);
    if (++aside_ > max_aside_) max_aside_ = aside_;
  }

  // A compiled formula starts with 0 + its first term. When that addition is
  // on the chain of + and - that ends at the result, (((0 + a) +- b) +- c)
  // gives the bits of 0 + ((a +- b) +- c): 0 + v is v except that -0 becomes
  // +0, and a -0 on such a chain stays -0 only if every step keeps it, which
  // the final 0 + turns into the same +0. So the 0 is added at the end, by
  // the end instruction, and the first term's value goes on at once. Returns
  // the leaf of the 0 (-1 when there is none); root may change.
  int TakeLeadingZero(int& root) {
    const Real positive_zero = 0;
    int parent = -1, i = root;
    for (;;) {
      const Node& n = nodes_[i];
      if (n.type != 2 || (n.op != kAdd && n.op != kSub)) return -1;
      if (n.op == kAdd && Leaf(n.left) && nodes_[n.left].op <= kCodeLastConstant &&
          SameReal(formula_.constants[nodes_[n.left].op], positive_zero)) {
        if (parent < 0) {
          root = n.right;
        } else {
          nodes_[parent].left = n.right;
        }
        return n.left;
      }
      parent = i;
      i = n.left;
    }
  }

  // Counts the leaf-op-leaf values of the tree under i.
  void CountKeys(int i) {
    const Node& n = nodes_[i];
    if (n.type == 0) return;
    if (Simple(i)) {
      ++key_count_[Key(i)];
      return;
    }
    CountKeys(n.left);
    if (n.type == 2) CountKeys(n.right);
  }

  // The same leaf: x, y, or the first constant holding the same bits.
  uint8_t Canonical(uint8_t b) const {
    if (b > kCodeLastConstant) return b;
    for (uint8_t j = 0; j < b; ++j) {
      if (SameReal(formula_.constants[j], formula_.constants[b])) return j;
    }
    return b;
  }

  // The value of a leaf-op-leaf node, the same for nodes of the same value
  // (+ and * in either order).
  uint16_t Key(int i) const {
    const Node& n = nodes_[i];
    uint8_t a = Canonical(nodes_[n.left].op), b = Canonical(nodes_[n.right].op);
    if ((n.op == kAdd || n.op == kMul) && a > b) std::swap(a, b);
    return uint16_t((n.op << 10) | (a << 5) | b);
  }

  const FormulaCode& formula_;
  Program& p_;
  uint8_t key_count_[8 << 10] = {};
  uint16_t shared_ = 0xFFFF;  // the key of the shared value, none yet
  Node nodes_[256];
  int count_ = 0;
  int aside_ = 0, max_aside_ = 0;
  bool ok_ = true;
};

// ---------------------------------------------------------------------------
// 5. The per-thread translations

// What a translation was made from: the length byte and the bytes of the
// code, and the constants it uses, as 16-byte pieces of the FormulaCode with a
// mask of the bytes that count. One pass compares them all.
struct Piece {
  uint16_t offset, mask;
};
constexpr int kMaxPieces = 256 / 16 + kConstantCount;

// The head of an entry: what the one-point call looks at. `generation` is the
// formula's when it was translated, or kNoGeneration for a formula of
// generation 0 (unknown contents), whose entry is found by its address and
// its bytes; `run` runs the program (chosen when it is made). x and y are
// passed by address: the one-point call hands on the places its caller put
// them in, and no 80-bit value is copied.
constexpr uint64_t kNoGeneration = ~uint64_t{0};
struct TranslationHead {
  uint64_t generation;
  Real (*run)(const Real& x, const Real& y, const FormulaCode& formula,
              const TranslationHead& head);
};

// A short program of a common shape runs in a small function of its own
// (chosen when the translation is made, see ChooseRun), with its leaves here,
// next to the head: leaf i is x, y or the constant c[i] (d[i] when a double
// holds it exactly: it loads faster).
enum TinyLeaf : uint8_t { kTinyConstant, kTinyX, kTinyY, kTinyDouble };
struct TinyProgram {
  Real c[5];
  double d[5];
  uint32_t n[5];  // the exponent of an integer power whose base is leaf i
  uint8_t leaf[5];
  uint8_t repeat;  // how many times the shared value is taken
  bool used;       // the program has such a function (the entry's run)
};

struct CacheEntry : TranslationHead {
  TinyProgram tiny;
  const FormulaCode* key;
  int piece_count;
  Piece pieces[kMaxPieces];
  alignas(16) unsigned char expected[kMaxPieces][16];
  Program program;
};

constexpr int kCacheEntries = 8;
struct EvaluatorCache {
  CacheEntry entries[kCacheEntries];
  uint8_t victim;
};
// Zero-initialised (no key), trivially constructed: no guard on access.
thread_local EvaluatorCache t_cache;

// Stands for "no entry used yet": its generation is one that no formula
// reaches and it has no key, so no formula is held by it.
constinit const TranslationHead g_no_entry{kNoGeneration, nullptr};
// The entry used last (g_no_entry before the first).
constinit thread_local const TranslationHead* t_last = &g_no_entry;

void AddPiece(CacheEntry& e, const FormulaCode& f, size_t offset, int bytes) {
  Piece& piece = e.pieces[e.piece_count];
  piece.offset = uint16_t(offset);
  piece.mask = uint16_t((1u << bytes) - 1);
  std::memcpy(e.expected[e.piece_count], reinterpret_cast<const unsigned char*>(&f) + offset, 16);
  ++e.piece_count;
}

// The pieces of a formula just translated into e.program.
void TakePieces(CacheEntry& e, const FormulaCode& f) {
  static_assert(sizeof(ShortString) == 256 && offsetof(ShortString, bytes) == 1);
  static_assert(offsetof(FormulaCode, constants) + sizeof(f.constants) <= sizeof(FormulaCode));
  e.piece_count = 0;
  const int n = 1 + f.code.length;
  for (int at = 0; at < n; at += 16) {
    AddPiece(e, f, offsetof(FormulaCode, code) + at, std::min(16, n - at));
  }
  for (int i = 0; i < e.program.used_count; ++i) {
    AddPiece(e, f, offsetof(FormulaCode, constants) + e.program.used[i] * sizeof(Real),
             int(kRealBytes));
  }
}

inline bool SamePieces(const CacheEntry& e, const FormulaCode& f) {
  const auto* base = reinterpret_cast<const unsigned char*>(&f);
  unsigned bad = 0;
  for (int i = 0; i < e.piece_count; ++i) {
    const Piece piece = e.pieces[i];
#if defined(__SSE2__)
    const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + piece.offset));
    const __m128i then = _mm_load_si128(reinterpret_cast<const __m128i*>(e.expected[i]));
    bad |= ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(now, then))) & piece.mask;
#else
    for (int b = 0; b < 16; ++b) {
      if ((piece.mask >> b) & 1) bad |= base[piece.offset + b] ^ e.expected[i][b];
    }
#endif
  }
  return bad == 0;
}

// Whether the entry holds the translation of the formula as it is now.
inline bool Holds(const CacheEntry& e, const FormulaCode& f) {
  if (f.generation != 0) return e.generation == f.generation;
  return e.generation == kNoGeneration && e.key == &f && SamePieces(e, f);
}

// The entry used last, if any.
inline const CacheEntry* LastEntry() {
  const TranslationHead* last = t_last;
  return last == &g_no_entry ? nullptr : static_cast<const CacheEntry*>(last);
}
inline void SetLast(const CacheEntry& e) {
  t_last = &e;
}

decltype(TranslationHead::run) ChooseRun(CacheEntry& e);

[[gnu::noinline]] CacheEntry* FindOrTranslate(const FormulaCode& formula) {
  EvaluatorCache& cache = t_cache;
  for (int i = 0; i < kCacheEntries; ++i) {
    CacheEntry& e = cache.entries[i];
    if (Holds(e, formula)) {
      SetLast(e);
      return &e;
    }
  }
  // The entry of an older contents of the same formula is taken first.
  int i = 0;
  while (i < kCacheEntries && cache.entries[i].key != &formula) ++i;
  if (i == kCacheEntries) {
    i = cache.victim;
    if (&cache.entries[i] == LastEntry()) i = (i + 1) % kCacheEntries;
    cache.victim = uint8_t((i + 1) % kCacheEntries);
  }
  CacheEntry& e = cache.entries[i];
  e.key = &formula;
  e.generation = formula.generation != 0 ? formula.generation : kNoGeneration;
  Translator(formula, e.program).Run();
  TakePieces(e, formula);
  e.run = ChooseRun(e);
  SetLast(e);
  return &e;
}

#if defined(__SANITIZE_ADDRESS__)
#define TALX1_CHECK_GENERATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALX1_CHECK_GENERATIONS 1
#endif
#endif

// The translation of the formula as it is now. (In the sanitizer builds a
// translation found by its generation is also held against the bytes: a
// writer that forgot MarkWritten stops the tests there.)
inline const CacheEntry& Lookup(const FormulaCode& f) {
  const CacheEntry* e = LastEntry();
  if (e == nullptr || !Holds(*e, f)) [[unlikely]]
    e = FindOrTranslate(f);
#if defined(TALX1_CHECK_GENERATIONS)
  if (f.generation != 0 && !SamePieces(*e, f)) {
    std::fprintf(stderr, "a formula was written without MarkWritten: its generation is stale\n");
    std::abort();
  }
#endif
  return *e;
}

// Runs a program (the formula's constants being the ones translated) for
// `groups` groups of K points: in a group each instruction is dispatched once
// and done for every point (the batch call uses K = 1, see kLanes). The
// instructions that call no library function run in an inner loop that keeps
// x, y and the top in x87 registers. x87 registers do not survive a call, so
// an instruction that calls one leaves that loop, runs with x and y from
// memory, and the loop takes them up again. Macros rather than lambdas: the
// compiler keeps their values in registers. xs and ys hold the points (ys one
// y for all when kOneY); out gets the results, each group's written after it
// ran (out may be xs itself). The last result is also returned, so that the
// one-point call (kStore false, no out) hands it back in a register: an
// 80-bit value stored and loaded again at once waits for the store.
// Without kShared the program keeps no shared value, and nothing of it is
// set up (its instructions would be skipped).
template <int K, bool kUsesY, bool kOneY, bool kStore = true, bool kShared = true>
inline Real RunProgram(const Program& p, const Real* xs, const Real* ys, Real* out, size_t groups) {
  Real result = 0;  // the last point's, handed back without a store when !kStore
#define TALX1_CONSTANT(b) \
  (((b)&kAsDouble) ? static_cast<Real>(p.double_leaves[(b)&kLeafIndex]) : p.leaves[(b)])
#define TALX1_POW_INT(a, k, l) PowerInt((a), p.pow_n[(k)&kLeafIndex], poison[l])
#define TALX1_LANES(...)                                \
  _Pragma("GCC unroll 4") for (int l = 0; l < K; ++l) { \
    __VA_ARGS__;                                        \
  }
  for (size_t group = 0; group < groups;
       ++group, xs += K, ys += kOneY ? 0 : K, out += kStore ? K : 0) {
    Real aside[kStackPlaces][K];
    int sp = 0;
    Real top[K], shared[K];
    bool poison[K];  // a fault that the result does not carry
    TALX1_LANES(top[l] = 0; shared[l] = 0; poison[l] = false)
    const Instr* in = p.ins;
    for (;;) {
      {
        Real x[K], y[K];
        TALX1_LANES(x[l] = xs[l]; y[l] = kUsesY ? ys[kOneY ? 0 : l] : 0)
#define TALX1_LEAF(b) ((b) == kCodeArgument ? x[l] : (b) == kCodeY ? y[l] : TALX1_CONSTANT(b))
        for (;; ++in) {
          const uint8_t a = in->a, b = in->b;
          Real e[K];  // the value of E
          static_cast<void>(e);
          switch (in->kind) {
              // clang-format off
          case kKindLoad: TALX1_LANES(top[l] = TALX1_LEAF(a)) break;
          case kKindPush: TALX1_LANES(aside[sp][l] = top[l]) ++sp; break;
          case kKindEnd: goto finish;
          case kKindEndAdd: TALX1_LANES(top[l] = TALX1_LEAF(a) + top[l]) goto finish;
#define TALX1_FORM(FORM, PRE, A, B)                                                            \
          case BinKind(FORM, kAdd): { PRE; TALX1_LANES(top[l] = (A) + (B)) break; }             \
          case BinKind(FORM, kSub): { PRE; TALX1_LANES(top[l] = (A) - (B)) break; }             \
          case BinKind(FORM, kMul): { PRE; TALX1_LANES(top[l] = (A) * (B)) break; }             \
          case BinKind(FORM, kDiv): { PRE; TALX1_LANES(top[l] = Divide((A), (B), poison[l])) break; }
          TALX1_FORM(kLL, , TALX1_LEAF(a), TALX1_LEAF(b))
          TALX1_FORM(kTL, , top[l], TALX1_LEAF(a))
          TALX1_FORM(kLT, , TALX1_LEAF(a), top[l])
          TALX1_FORM(kTS, --sp, top[l], aside[sp][l])
          TALX1_FORM(kST, --sp, aside[sp][l], top[l])
#undef TALX1_FORM
#define TALX1_SUB_ADD TALX1_LANES(e[l] = TALX1_LEAF(a) + TALX1_LEAF(b))
#define TALX1_SUB_SUB TALX1_LANES(e[l] = TALX1_LEAF(a) - TALX1_LEAF(b))
#define TALX1_SUB_MUL TALX1_LANES(e[l] = TALX1_LEAF(a) * TALX1_LEAF(b))
#define TALX1_SUB_DIV TALX1_LANES(e[l] = Divide(TALX1_LEAF(a), TALX1_LEAF(b), poison[l]))
#define TALX1_SUB_POWINT TALX1_LANES(e[l] = TALX1_POW_INT(TALX1_LEAF(a), b, l))
#define TALX1_EOP(ET, OP, SUB, A, EXPR) \
          case EKind(ET, OP, SUB): { TALX1_SUB_##EXPR; TALX1_LANES(top[l] = (A)) break; }
#define TALX1_ESUB(SUB, EXPR)                                                  \
          TALX1_EOP(false, kAdd, SUB, top[l] + e[l], EXPR)                      \
          TALX1_EOP(false, kSub, SUB, top[l] - e[l], EXPR)                      \
          TALX1_EOP(false, kMul, SUB, top[l] * e[l], EXPR)                      \
          TALX1_EOP(false, kDiv, SUB, Divide(top[l], e[l], poison[l]), EXPR)    \
          TALX1_EOP(true, kAdd, SUB, e[l] + top[l], EXPR)                       \
          TALX1_EOP(true, kSub, SUB, e[l] - top[l], EXPR)                       \
          TALX1_EOP(true, kMul, SUB, e[l] * top[l], EXPR)                       \
          TALX1_EOP(true, kDiv, SUB, Divide(e[l], top[l], poison[l]), EXPR)
          TALX1_ESUB(kAdd, ADD)
          TALX1_ESUB(kSub, SUB)
          TALX1_ESUB(kMul, MUL)
          TALX1_ESUB(kDiv, DIV)
          TALX1_ESUB(kPowInt, POWINT)
#undef TALX1_ESUB
#undef TALX1_EOP
#define TALX1_NEEDS_SHARED \
  if constexpr (!kShared) goto call
#define TALX1_SHARED(OP, EXPR)                                                                   \
          case LLSKind(OP): { TALX1_NEEDS_SHARED; TALX1_SUB_##EXPR; TALX1_LANES(top[l] = shared[l] = e[l]) break; }  \
          case SetSharedKind(OP): { TALX1_NEEDS_SHARED; TALX1_SUB_##EXPR; TALX1_LANES(shared[l] = e[l]) break; }
          TALX1_SHARED(kAdd, ADD)
          TALX1_SHARED(kSub, SUB)
          TALX1_SHARED(kMul, MUL)
          TALX1_SHARED(kDiv, DIV)
          TALX1_SHARED(kPowInt, POWINT)
#undef TALX1_SHARED
          case kKindLoadShared: TALX1_NEEDS_SHARED; TALX1_LANES(top[l] = shared[l]) break;
          case TSharedKind(kAdd): TALX1_NEEDS_SHARED; TALX1_LANES(top[l] = top[l] + shared[l]) break;
          case TSharedKind(kSub): TALX1_NEEDS_SHARED; TALX1_LANES(top[l] = top[l] - shared[l]) break;
          case TSharedKind(kMul): TALX1_NEEDS_SHARED; TALX1_LANES(top[l] = top[l] * shared[l]) break;
          case TSharedKind(kDiv): TALX1_NEEDS_SHARED; TALX1_LANES(top[l] = Divide(top[l], shared[l], poison[l])) break;
          case SharedTKind(kAdd): TALX1_NEEDS_SHARED; TALX1_LANES(top[l] = shared[l] + top[l]) break;
          case SharedTKind(kSub): TALX1_NEEDS_SHARED; TALX1_LANES(top[l] = shared[l] - top[l]) break;
          case SharedTKind(kMul): TALX1_NEEDS_SHARED; TALX1_LANES(top[l] = shared[l] * top[l]) break;
          case SharedTKind(kDiv): TALX1_NEEDS_SHARED; TALX1_LANES(top[l] = Divide(shared[l], top[l], poison[l])) break;
#undef TALX1_SUB_ADD
#undef TALX1_SUB_SUB
#undef TALX1_SUB_MUL
#undef TALX1_SUB_DIV
#undef TALX1_SUB_POWINT
#undef TALX1_NEEDS_SHARED
          case BinKind(kLL, kPowInt): TALX1_LANES(top[l] = TALX1_POW_INT(TALX1_LEAF(a), b, l)) break;
          case BinKind(kTL, kPowInt): TALX1_LANES(top[l] = TALX1_POW_INT(top[l], a, l)) break;
          case kKindUnaryTop + ('M' - 'A'): TALX1_LANES(top[l] = std::fabs(top[l])) break;
          case kKindUnaryLeaf + ('M' - 'A'): TALX1_LANES(top[l] = std::fabs(TALX1_LEAF(a))) break;
          default: goto call;
              // clang-format on
          }
        }
#undef TALX1_LEAF
      }
    call : {
#define TALX1_LEAF(b)                                                         \
  ((b) == kCodeArgument ? xs[l]                                               \
   : (b) == kCodeY      ? (kUsesY ? ys[kOneY ? 0 : l] : static_cast<Real>(0)) \
                        : TALX1_CONSTANT(b))
      const uint8_t a = in->a, b = in->b;
      switch (in->kind) {
        // clang-format off
#define TALX1_POW(FORM, PRE, A, B) \
      case BinKind(FORM, kPow): { PRE; for (int l = 0; l < K; ++l) { Real e; static_cast<void>(e); top[l] = Power((A), (B)); } break; }
      TALX1_POW(kLL, , TALX1_LEAF(a), TALX1_LEAF(b))
      TALX1_POW(kTL, , top[l], TALX1_LEAF(a))
      TALX1_POW(kLT, , TALX1_LEAF(a), top[l])
      TALX1_POW(kTS, --sp, top[l], aside[sp][l])
      TALX1_POW(kST, --sp, aside[sp][l], top[l])
#define TALX1_E (in->sub == kPowInt ? TALX1_POW_INT(TALX1_LEAF(a), b, l) \
                                    : ApplyBinary(in->sub, TALX1_LEAF(a), TALX1_LEAF(b)))
      TALX1_POW(kTE, , top[l], (e = TALX1_E))
      TALX1_POW(kET, , (e = TALX1_E), top[l])
#undef TALX1_E
#define TALX1_FORM(FORM, A, B)                                                                     \
      case BinKind(FORM, kAdd): for (int l = 0; l < K; ++l) { const Real e = Power(TALX1_LEAF(a), TALX1_LEAF(b)); top[l] = (A) + (B); } break;       \
      case BinKind(FORM, kSub): for (int l = 0; l < K; ++l) { const Real e = Power(TALX1_LEAF(a), TALX1_LEAF(b)); top[l] = (A) - (B); } break;       \
      case BinKind(FORM, kMul): for (int l = 0; l < K; ++l) { const Real e = Power(TALX1_LEAF(a), TALX1_LEAF(b)); top[l] = (A) * (B); } break;       \
      case BinKind(FORM, kDiv): for (int l = 0; l < K; ++l) { const Real e = Power(TALX1_LEAF(a), TALX1_LEAF(b)); top[l] = Divide((A), (B)); } break; \
      case BinKind(FORM, kPow): for (int l = 0; l < K; ++l) { const Real e = Power(TALX1_LEAF(a), TALX1_LEAF(b)); top[l] = Power((A), (B)); } break;
      TALX1_FORM(kTEP, top[l], e)
      TALX1_FORM(kETP, e, top[l])
#undef TALX1_FORM
#undef TALX1_POW
#define TALX1_CASE(L)                                                                    \
      case kKindUnaryTop + (L - 'A'): for (int l = 0; l < K; ++l) top[l] = Fn<L>(top[l]); break; \
      case kKindUnaryLeaf + (L - 'A'): for (int l = 0; l < K; ++l) top[l] = Fn<L>(TALX1_LEAF(a)); break;
      TALX1_FUNCTION_LETTERS(TALX1_CASE)
#undef TALX1_CASE
        // clang-format on
        default:
          break;
      }
      ++in;
    }
    }
  finish:
#undef TALX1_LEAF
#undef TALX1_POW_INT
#undef TALX1_CONSTANT
#undef TALX1_LANES
    for (int l = 0; l < K; ++l) {
      result = poison[l] ? Fault() : Finish(top[l]);
      if constexpr (kStore) out[l] = result;
    }
  }
  return result;
}

}  // namespace

void InitEvaluator() {
  g_evaluator = EvaluatorState{};
  g_evaluator.ln10 = std::log(static_cast<Real>(10.0f));
  for (CacheEntry& e : t_cache.entries) {
    e.key = nullptr;
    e.generation = 0;  // no formula's: theirs are never 0 here
  }
  t_last = &g_no_entry;
  t_cache.victim = 0;
}

namespace {
template <bool kUsesY, bool kShared>
Real RunOne(const Real& x, const Real& y, const FormulaCode&, const TranslationHead& head) {
  const Program& p = static_cast<const CacheEntry&>(head).program;
  return RunProgram<1, kUsesY, true, false, kShared>(p, &x, &y, nullptr, 1);
}
Real RunUndefined(const Real&, const Real&, const FormulaCode&, const TranslationHead&) {
  return UndefinedResult;
}
Real RunDirect(const Real& x, const Real& y, const FormulaCode& formula, const TranslationHead&) {
  return EvaluateFormulaDirect(x, y, formula);
}

// The small functions of the common short shapes: the same operations on the
// same operands as RunProgram, with no frame, no dispatch and no stack.
// (kZero: the program ends by adding the leading 0, which is +0.)
inline Real TinyValue(const TinyProgram& t, int i, const Real& x, const Real& y) {
  // x and the constants a double holds are the most common leaves: asked first.
  const uint8_t leaf = t.leaf[i];
  if (leaf == kTinyX) return x;
  if (leaf == kTinyDouble) return static_cast<Real>(t.d[i]);
  if (leaf == kTinyY) return y;
  return t.c[i];
}

// An integer power whose exponent is 2 (PowerInt's first case).
constexpr BinaryOp kTinySquare = BinaryOp(kPowInt + 1);

template <BinaryOp kOp>
inline Real TinyApply(Real a, Real b, uint32_t n, bool& poison) {
  if constexpr (kOp == kAdd) return a + b;
  if constexpr (kOp == kSub) return a - b;
  if constexpr (kOp == kMul) return a * b;
  if constexpr (kOp == kDiv) return Divide(a, b, poison);
  if constexpr (kOp == kPowInt) {
    static_cast<void>(b);
    return PowerInt(a, n, poison);
  }
  if constexpr (kOp == kTinySquare) {
    static_cast<void>(b);
    const Real sq = a * a;
    poison |= LastSquareOverflows(sq);
    return sq;
  }
  return a;
}

template <bool kZero>
inline Real TinyFinish(Real top, bool poison) {
  if constexpr (kZero) top = Real(0) + top;
  return poison ? Fault() : Finish(top);
}

inline const TinyProgram& TinyOf(const TranslationHead& head) {
  return static_cast<const CacheEntry&>(head).tiny;
}

// top = leaf 0
template <bool kZero>
Real RunTinyLoad(const Real& x, const Real& y, const FormulaCode&, const TranslationHead& head) {
  const TinyProgram& t = TinyOf(head);
  return TinyFinish<kZero>(TinyValue(t, 0, x, y), false);
}

// top = leaf 0 op leaf 1
template <BinaryOp kOp, bool kZero>
Real RunTinyLL(const Real& x, const Real& y, const FormulaCode&, const TranslationHead& head) {
  const TinyProgram& t = TinyOf(head);
  bool poison = false;
  const Real top = TinyApply<kOp>(TinyValue(t, 0, x, y), TinyValue(t, 1, x, y), t.n[0], poison);
  return TinyFinish<kZero>(top, poison);
}

// top = (leaf 0 op1 leaf 1) op2 leaf 2
template <BinaryOp kOp1, BinaryOp kOp2, bool kZero>
Real RunTinyLLL(const Real& x, const Real& y, const FormulaCode&, const TranslationHead& head) {
  const TinyProgram& t = TinyOf(head);
  bool poison = false;
  Real top = TinyApply<kOp1>(TinyValue(t, 0, x, y), TinyValue(t, 1, x, y), t.n[0], poison);
  top = TinyApply<kOp2>(top, TinyValue(t, 2, x, y), t.n[2], poison);
  return TinyFinish<kZero>(top, poison);
}

// top = ((leaf 0 op1 leaf 1) op2 (leaf 2 sub leaf 3)) op3 leaf 4
template <BinaryOp kOp1, BinaryOp kSub, BinaryOp kOp2, BinaryOp kOp3, bool kZero>
Real RunTinyLLEL(const Real& x, const Real& y, const FormulaCode&, const TranslationHead& head) {
  const TinyProgram& t = TinyOf(head);
  bool poison = false;
  Real top;
  if constexpr (kOp1 == kTinySquare && kSub == kTinySquare && kOp2 == kAdd) {
    // A sum of two squares: below the bound, so is each of them (squares are
    // never negative), and one comparison does for both.
    const Real a = TinyValue(t, 0, x, y), b = TinyValue(t, 2, x, y);
    const Real sa = a * a, sb = b * b;
    top = sa + sb;
    if (!(top < kSquareOverflow)) [[unlikely]]
      poison = LastSquareOverflows(sa) || LastSquareOverflows(sb);
  } else {
    top = TinyApply<kOp1>(TinyValue(t, 0, x, y), TinyValue(t, 1, x, y), t.n[0], poison);
    const Real e = TinyApply<kSub>(TinyValue(t, 2, x, y), TinyValue(t, 3, x, y), t.n[2], poison);
    top = TinyApply<kOp2>(top, e, 0, poison);
  }
  top = TinyApply<kOp3>(top, TinyValue(t, 4, x, y), 0, poison);
  return TinyFinish<kZero>(top, poison);
}

// s = leaf 0 op0 leaf 1; top = s; then `repeat` times top = top op s
template <BinaryOp kOp0, BinaryOp kOp, bool kZero>
Real RunTinyShared(const Real& x, const Real& y, const FormulaCode&, const TranslationHead& head) {
  const TinyProgram& t = TinyOf(head);
  bool poison = false;
  const Real s = TinyApply<kOp0>(TinyValue(t, 0, x, y), TinyValue(t, 1, x, y), t.n[0], poison);
  Real top = s;
  for (int i = t.repeat; i > 0; --i) top = TinyApply<kOp>(top, s, 0, poison);
  return TinyFinish<kZero>(top, poison);
}

using RunFunction = decltype(TranslationHead::run);
constexpr BinaryOp kTinyOps[] = {kAdd, kSub, kMul, kDiv, kPowInt, kTinySquare};
constexpr int kTinyOpCount = int(std::size(kTinyOps));

template <size_t... I>
constexpr auto MakeTinyLL(std::index_sequence<I...>) {
  return std::array<RunFunction, sizeof...(I)>{&RunTinyLL<kTinyOps[I / 2], bool(I % 2)>...};
}
template <size_t... I>
constexpr auto MakeTinyLLL(std::index_sequence<I...>) {
  return std::array<RunFunction, sizeof...(I)>{
      &RunTinyLLL<kTinyOps[I / (2 * kTinyOpCount)], kTinyOps[I / 2 % kTinyOpCount],
                  bool(I % 2)>...};
}
template <size_t... I>
constexpr auto MakeTinyShared(std::index_sequence<I...>) {
  constexpr BinaryOp kOps[] = {kAdd, kMul};
  return std::array<RunFunction, sizeof...(I)>{
      &RunTinyShared<kTinyOps[I / 4], kOps[I / 2 % 2], bool(I % 2)>...};
}
template <size_t... I>
constexpr auto MakeTinyLLEL(std::index_sequence<I...>) {
  // op1 and sub * or square, op2 and op3 + or -
  constexpr BinaryOp kProducts[] = {kMul, kTinySquare}, kSums[] = {kAdd, kSub};
  return std::array<RunFunction, sizeof...(I)>{
      &RunTinyLLEL<kProducts[I / 16 % 2], kProducts[I / 8 % 2], kSums[I / 4 % 2], kSums[I / 2 % 2],
                   bool(I % 2)>...};
}
constexpr auto kRunTinyLL = MakeTinyLL(std::make_index_sequence<kTinyOpCount * 2>());
constexpr auto kRunTinyLLL =
    MakeTinyLLL(std::make_index_sequence<kTinyOpCount * kTinyOpCount * 2>());
constexpr auto kRunTinyLLEL = MakeTinyLLEL(std::make_index_sequence<32>());
constexpr auto kRunTinyShared = MakeTinyShared(std::make_index_sequence<kTinyOpCount * 4>());

// The operation of a kind of the given base, as an index into kTinyOps, or
// -1; an integer power is a square when its exponent is 2.
int TinyOpIndex(const Program& p, uint8_t kind, uint8_t base, uint8_t exponent) {
  for (int i = 0; i < kTinyOpCount; ++i) {
    if (kTinyOps[i] == kTinySquare || kind != uint8_t(base + kTinyOps[i])) continue;
    if (kTinyOps[i] == kPowInt && p.pow_n[exponent & kLeafIndex] == 2) return kTinyOpCount - 1;
    return i;
  }
  return -1;
}

class TinyMatcher {
 public:
  TinyMatcher(const Program& p, TinyProgram& t) : p_(p), t_(t) {}

  RunFunction Match() {
    const int n = p_.count;
    if (n < 2 || n > 6) return nullptr;
    const Instr& end = p_.ins[n - 1];
    if (end.kind != kKindEnd && end.kind != kKindEndAdd) return nullptr;
    const bool zero = end.kind == kKindEndAdd;
    const Instr* in = p_.ins;
    if (n == 2 && in[0].kind == kKindLoad) {
      SetLeaf(0, in[0].a);
      return zero ? RunTinyLoad<true> : RunTinyLoad<false>;
    }
    const int op1 = TinyOpIndex(p_, in[0].kind, BinKind(kLL, kAdd), in[0].b);
    if (op1 >= 0) {
      SetLeaf(0, in[0].a);
      SetLeaf(1, in[0].b, kTinyOps[op1] == kPowInt ? 0 : -1);
      if (n == 2) return kRunTinyLL[size_t(op1 * 2 + zero)];
      const int op2 = TinyOpIndex(p_, in[1].kind, BinKind(kTL, kAdd), in[1].a);
      if (n == 3 && op2 >= 0) {
        SetLeaf(2, in[1].a, kTinyOps[op2] == kPowInt ? 2 : -1);
        return kRunTinyLLL[size_t((op1 * kTinyOpCount + op2) * 2 + zero)];
      }
      if (n == 4 && (kTinyOps[op1] == kMul || kTinyOps[op1] == kTinySquare)) {
        const int op3 = TinyOpIndex(p_, in[2].kind, BinKind(kTL, kAdd), in[2].a);
        for (int e = 0; e < 4; ++e) {
          const BinaryOp sub = (e & 2) ? kPowInt : kMul, op2e = (e & 1) ? kSub : kAdd;
          if (in[1].kind != EKind(false, op2e, sub) || op3 < 0) continue;
          if (kTinyOps[op3] != kAdd && kTinyOps[op3] != kSub) break;
          if (sub == kPowInt && p_.pow_n[in[1].b & kLeafIndex] != 2) break;
          SetLeaf(2, in[1].a);
          SetLeaf(3, in[1].b);
          SetLeaf(4, in[2].a);
          const size_t index = size_t((kTinyOps[op1] == kTinySquare) * 16 + (sub == kPowInt) * 8 +
                                      (op2e == kSub) * 4 + (kTinyOps[op3] == kSub) * 2 + zero);
          return kRunTinyLLEL[index];
        }
      }
      return nullptr;
    }
    // The shared value: + and * give the same bits in either order.
    int op0 = 0;
    while (op0 < kTinyOpCount && in[0].kind != LLSKind(kTinyOps[op0])) ++op0;
    if (op0 == kTinyOpCount) return nullptr;
    const uint8_t taken = in[1].kind;
    if (taken != TSharedKind(kAdd) && taken != SharedTKind(kAdd) && taken != TSharedKind(kMul) &&
        taken != SharedTKind(kMul))
      return nullptr;
    const bool mul = taken == TSharedKind(kMul) || taken == SharedTKind(kMul);
    for (int i = 1; i < n - 1; ++i) {
      if (in[i].kind != TSharedKind(mul ? kMul : kAdd) &&
          in[i].kind != SharedTKind(mul ? kMul : kAdd))
        return nullptr;
    }
    SetLeaf(0, in[0].a);
    SetLeaf(1, in[0].b, kTinyOps[op0] == kPowInt ? 0 : -1);
    t_.repeat = uint8_t(n - 2);
    return kRunTinyShared[size_t(op0 * 4 + mul * 2 + zero)];
  }

 private:
  // Leaf i from an operand byte; an exponent byte also gives the exponent of
  // the power whose base is leaf `base`.
  void SetLeaf(int i, uint8_t operand, int base = -1) {
    const uint8_t b = operand & kLeafIndex;
    t_.leaf[i] = b == kCodeArgument ? kTinyX : b == kCodeY ? kTinyY : kTinyConstant;
    t_.c[i] = t_.leaf[i] == kTinyConstant ? p_.leaves[b] : 0;
    if (t_.leaf[i] == kTinyConstant && (operand & kAsDouble) != 0) {
      t_.leaf[i] = kTinyDouble;
      t_.d[i] = p_.double_leaves[b];
    }
    if (base >= 0) t_.n[base] = p_.pow_n[b];
  }

  const Program& p_;
  TinyProgram& t_;
};

RunFunction ChooseRun(CacheEntry& e) {
  const Program& p = e.program;
  if (p.mode == kModeUndefined) return RunUndefined;
  if (p.mode != kModeRun) return RunDirect;
  const RunFunction tiny = TinyMatcher(p, e.tiny).Match();
  e.tiny.used = tiny != nullptr;
  if (tiny != nullptr) return tiny;
  if (p.uses_shared) return p.uses_y ? RunOne<true, true> : RunOne<false, true>;
  return p.uses_y ? RunOne<true, false> : RunOne<false, false>;
}

[[gnu::noinline]] Real LookUpAndRun(const Real& x, const Real& y, const FormulaCode& formula) {
  const CacheEntry& e = Lookup(formula);
  return e.run(x, y, formula, e);
}
}  // namespace

// The formula evaluated last is found by one load and one comparison; any
// other is looked up out of line. (The sanitizer builds always look up, and
// there a translation found by its generation is also held against the
// formula's bytes.)
Real EvaluateFormula(Real x, Real y, const FormulaCode& formula) {
#if !defined(TALX1_CHECK_GENERATIONS)
  const TranslationHead* last = t_last;
  if (last->generation == formula.generation) [[likely]]
    return last->run(x, y, formula, *last);
#endif
  return LookUpAndRun(x, y, formula);
}

namespace {

// Points in groups of kLanes, the rest one by one. ys is one y for all
// points when kOneY. One point per run of the program: with two or four, g++
// keeps the points' tops in memory between instructions, and every group
// then costs about twice what the same points cost one by one.
constexpr int kLanes = 1;

template <bool kOneY>
void EvaluateMany(const Real* xs, const Real* ys, size_t n, const FormulaCode& formula, Real* out) {
  if (n == 0) return;
  const CacheEntry& entry = Lookup(formula);
  const Program& p = entry.program;
  if (entry.tiny.used) {
    // A short program's own function, point by point, does more than a run
    // of the general one over them.
    for (size_t i = 0; i < n; ++i) out[i] = entry.run(xs[i], ys[kOneY ? 0 : i], formula, entry);
    return;
  }
  if (p.mode == kModeUndefined) {
    for (size_t i = 0; i < n; ++i) out[i] = UndefinedResult;
    return;
  }
  if (p.mode != kModeRun) {
    for (size_t i = 0; i < n; ++i)
      out[i] = EvaluateFormulaDirect(xs[i], ys[kOneY ? 0 : i], formula);
    return;
  }
  const size_t groups = n / kLanes, done = groups * kLanes;
  const size_t y_done = kOneY ? 0 : done;
  if (p.uses_y) {
    RunProgram<kLanes, true, kOneY>(p, xs, ys, out, groups);
    RunProgram<1, true, kOneY>(p, xs + done, ys + y_done, out + done, n - done);
  } else {
    RunProgram<kLanes, false, kOneY>(p, xs, ys, out, groups);
    RunProgram<1, false, kOneY>(p, xs + done, ys, out + done, n - done);
  }
}

}  // namespace

void EvaluateFormula(std::span<const Real> xs, std::span<const Real> ys, const FormulaCode& formula,
                     std::span<Real> out) {
  const size_t n = std::min({xs.size(), ys.size(), out.size()});
  EvaluateMany<false>(xs.data(), ys.data(), n, formula, out.data());
}

void EvaluateFormula(std::span<const Real> xs, Real y, const FormulaCode& formula,
                     std::span<Real> out) {
  const size_t n = std::min(xs.size(), out.size());
  EvaluateMany<true>(xs.data(), &y, n, formula, out.data());
}

// ---------------------------------------------------------------------------
// 6. Companions

// Pure: the keyboard is the business of the command that calls it.
Real FormulaDerivative(Real x, const FormulaCode& formula) {
  const Real h = 0.0001L;
  const Real f1 = EvaluateFormula(x - h, 0, formula);
  const Real f2 = EvaluateFormula(x + h, 0, formula);
  if (std::fabs(f1) < UndefinedValue && std::fabs(f2) < UndefinedValue) {
    const Real d = (f2 - f1) / 2 / h;
    if (std::fabs(d) < UndefinedValue) return d;
  }
  return UndefinedValue;
}

int SignClass(Real v) {
  if (v >= UndefinedValue) return 2;
  if (v > 0) return 1;
  if (v < 0) return -1;
  return 0;
}

namespace {
bool InNumberSet(char c) {
  return (c >= '0' && c <= '9') || c == '*' || c == '+' || c == '-' || c == '.' || c == '/' ||
         c == 'E' || c == 'e';
}
}  // namespace

int ReadNumberField(platform::TextFile& file, Real& value) {
  value = UndefinedValue;
  char c = 0;
  bool found = false;
  while (!found && file.ReadChar(c)) found = InNumberSet(c);
  if (!found) return file.LastError();
  // A field is a string of the program's kind: what passes 255 characters is dropped.
  std::string field(1, c);
  while (file.ReadChar(c) && InNumberSet(c)) {
    if (field.size() < 255) field += c;
  }
  // Run once: not worth a translation.
  FormulaCode f;
  if (CompileText(field, f)) value = EvaluateFormulaDirect(0, 0, f);
  return file.LastError();
}

void CopyFormula(const FormulaCode& source, FormulaCode& destination) {
  destination = source;
}

void CopyFormula(const FormulaCode& source, ValuedFormula& destination) {
  destination.formula = source;
  destination.spare = 0;
}

void EvaluateConstant(const FormulaCode& source, ValuedFormula& destination) {
  CopyFormula(source, destination);
  destination.value = EvaluateFormulaDirect(0, 0, source);
}

}  // namespace formula
