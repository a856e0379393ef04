// The small functions of the common short shapes. A short program of a
// common shape (a leaf, leaf op leaf, (leaf op leaf) op leaf, a sum or
// difference of two products or squares and a leaf, a shared value taken
// again and again) gets a small function of its own, with no frame and no
// dispatch, which the one-point call runs, and a loop of it, which the batch
// call runs. Where its leaves are x, y or constants in one of the common
// patterns (2*X-1, X^2+Y^2-4, (X+1)*(X+1)), the function also knows which
// leaf is which and asks nothing at each point.
//
// Index: leaves and operations; the functions by shape; their tables (the
// general ones, then those that know their leaves); TinyMatcher, which
// finds the shape of a program; MatchTiny.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

#include "formula/evaluator_program.h"

namespace formula {
namespace {

// ---------------------------------------------------------------------------
// Leaves and operations. The functions compute the same operations on the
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

// Where a function takes a leaf from: x, y, a constant, or (kSrcAny) as the
// leaf's kind says at each point.
enum Src : uint8_t { kSrcX, kSrcY, kSrcK, kSrcAny };
constexpr int kSrcKinds = 3;  // those a function can know

template <Src S>
inline Real Leaf(const TinyProgram& t, int i, const Real& x, const Real& y) {
  if constexpr (S == kSrcX) {
    return x;
  } else if constexpr (S == kSrcY) {
    return y;
  } else if constexpr (S == kSrcK) {
    // Most constants a double holds (2, 1, 0.5): theirs is the straight way.
    if (t.leaf[i] == kTinyDouble) [[likely]]
      return static_cast<Real>(t.d[i]);
    return t.c[i];
  } else {
    return TinyValue(t, i, x, y);
  }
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

// Whether an operation takes its right operand from a leaf (a power's is
// its exponent, decided when translated).
constexpr bool ReadsRight(BinaryOp op) {
  return op != kPowInt && op != kTinySquare;
}

template <bool kZero>
inline Real TinyFinish(Real top, bool poison) {
  if constexpr (kZero) top = Real(0) + top;
  return poison ? Fault() : Finish(top);
}

inline const TinyProgram& TinyOf(const TranslationHead& head) {
  return static_cast<const CacheEntry&>(head).tiny;
}

// ---------------------------------------------------------------------------
// The shapes, each a Body with Value(t, x, y); S0.. say where its leaves come
// from.

// top = leaf 0
template <bool kZero, Src S0 = kSrcAny>
struct TinyLoad {
  static Real Value(const TinyProgram& t, const Real& x, const Real& y) {
    return TinyFinish<kZero>(Leaf<S0>(t, 0, x, y), false);
  }
};

// top = leaf 0 op leaf 1
template <BinaryOp kOp, bool kZero, Src S0 = kSrcAny, Src S1 = kSrcAny>
struct TinyLL {
  static Real Value(const TinyProgram& t, const Real& x, const Real& y) {
    bool poison = false;
    const Real top = TinyApply<kOp>(Leaf<S0>(t, 0, x, y), Leaf<S1>(t, 1, x, y), t.n[0], poison);
    return TinyFinish<kZero>(top, poison);
  }
};

// top = (leaf 0 op1 leaf 1) op2 leaf 2
template <BinaryOp kOp1, BinaryOp kOp2, bool kZero, Src S0 = kSrcAny, Src S1 = kSrcAny,
          Src S2 = kSrcAny>
struct TinyLLL {
  static Real Value(const TinyProgram& t, const Real& x, const Real& y) {
    bool poison = false;
    Real top = TinyApply<kOp1>(Leaf<S0>(t, 0, x, y), Leaf<S1>(t, 1, x, y), t.n[0], poison);
    top = TinyApply<kOp2>(top, Leaf<S2>(t, 2, x, y), t.n[2], poison);
    return TinyFinish<kZero>(top, poison);
  }
};

// Below this magnitude a last leaf cannot bring a sum of squares that passed
// kSquareOverflow back under UndefinedValue.
constexpr Real kSmallLeaf = 0x1p8000L;

// top = ((leaf 0 op1 leaf 1) op2 (leaf 2 sub leaf 3)) op3 leaf 4
// (kSmallLast: leaf 4 is a constant of magnitude below kSmallLeaf.)
template <BinaryOp kOp1, BinaryOp kSub, BinaryOp kOp2, BinaryOp kOp3, bool kZero, bool kSmallLast,
          Src S0 = kSrcAny, Src S2 = kSrcAny, Src S4 = kSrcAny>
struct TinyLLEL {
  static constexpr bool kSquares = kOp1 == kTinySquare && kSub == kTinySquare && kOp2 == kAdd;
  static Real Value(const TinyProgram& t, const Real& x, const Real& y) {
    bool poison = false;
    Real top;
    if constexpr (kSquares) {
      // A sum of two squares: below the bound, so is each of them (squares
      // are never negative), and one comparison does for both.
      const Real a = Leaf<S0>(t, 0, x, y), b = Leaf<S2>(t, 2, x, y);
      const Real sa = a * a, sb = b * b;
      top = sa + sb;
      if constexpr (!kSmallLast) {
        if (!(top < kSquareOverflow)) [[unlikely]]
          poison = LastSquareOverflows(sa) || LastSquareOverflows(sb);
      }
    } else {
      top = TinyApply<kOp1>(Leaf<S0>(t, 0, x, y), TinyValue(t, 1, x, y), t.n[0], poison);
      const Real e = TinyApply<kSub>(Leaf<S2>(t, 2, x, y), TinyValue(t, 3, x, y), t.n[2], poison);
      top = TinyApply<kOp2>(top, e, 0, poison);
    }
    top = TinyApply<kOp3>(top, Leaf<S4>(t, 4, x, y), 0, poison);
    if constexpr (kSquares && kSmallLast) {
      // A sum past the bound stays far above UndefinedValue after a small
      // last leaf: so a result below it needs no look at the squares, and
      // only the rare other one takes them again.
      if constexpr (kZero) top = Real(0) + top;
      if (std::fabs(top) < kSurelyDefined) [[likely]]
        return top;
      const Real a = Leaf<S0>(t, 0, x, y), b = Leaf<S2>(t, 2, x, y);
      return LastSquareOverflows(a * a) || LastSquareOverflows(b * b) ? Fault() : Finish(top);
    }
    return TinyFinish<kZero>(top, poison);
  }
};

// s = leaf 0 op0 leaf 1; top = s; then `repeat` times top = top op s
template <BinaryOp kOp0, BinaryOp kOp, bool kZero, Src S0 = kSrcAny, Src S1 = kSrcAny>
struct TinyShared {
  static Real Value(const TinyProgram& t, const Real& x, const Real& y) {
    bool poison = false;
    const Real s = TinyApply<kOp0>(Leaf<S0>(t, 0, x, y), Leaf<S1>(t, 1, x, y), t.n[0], poison);
    Real top = s;
    for (int i = t.repeat; i > 0; --i) top = TinyApply<kOp>(top, s, 0, poison);
    return TinyFinish<kZero>(top, poison);
  }
};

// The entry's run: one point.
template <class Body>
Real RunTiny(const Real& x, const Real& y, const FormulaCode&, const TranslationHead& head) {
  return Body::Value(TinyOf(head), x, y);
}

// The batch call's loop of a function that knows its leaves. The leaves are
// copied first: no store to out can change them, so they stay in registers
// or are loaded without a check.
template <class Body>
void RunTinyMany(const Real* xs, const Real* ys, size_t y_step, size_t n, const FormulaCode&,
                 const TranslationHead& head, Real* out) {
  const TinyProgram t = TinyOf(head);
  for (size_t i = 0; i < n; ++i, ys += y_step) out[i] = Body::Value(t, xs[i], *ys);
}

// The batch call's loop of a general function: its run at each point (a loop
// of its own would ask the same leaves' kinds as often).
void RunTinyEach(const Real* xs, const Real* ys, size_t y_step, size_t n,
                 const FormulaCode& formula, const TranslationHead& head, Real* out) {
  for (size_t i = 0; i < n; ++i, ys += y_step) out[i] = head.run(xs[i], *ys, formula, head);
}

struct TinyFunctions {
  RunFunction run;
  ManyFunction many;
};
template <class Body>
constexpr TinyFunctions kTiny{&RunTiny<Body>, &RunTinyEach};
template <class Body>
constexpr TinyFunctions kKnownTiny{&RunTiny<Body>, &RunTinyMany<Body>};
constexpr TinyFunctions kNoTiny{nullptr, nullptr};

// ---------------------------------------------------------------------------
// The tables of the general functions (every leaf asked at each point).

constexpr BinaryOp kTinyOps[] = {kAdd, kSub, kMul, kDiv, kPowInt, kTinySquare};
constexpr int kTinyOpCount = int(std::size(kTinyOps));

template <size_t... I>
constexpr auto MakeTinyLL(std::index_sequence<I...>) {
  return std::array<TinyFunctions, sizeof...(I)>{kTiny<TinyLL<kTinyOps[I / 2], bool(I % 2)>>...};
}
template <size_t... I>
constexpr auto MakeTinyLLL(std::index_sequence<I...>) {
  return std::array<TinyFunctions, sizeof...(I)>{kTiny<
      TinyLLL<kTinyOps[I / (2 * kTinyOpCount)], kTinyOps[I / 2 % kTinyOpCount], bool(I % 2)>>...};
}
template <size_t... I>
constexpr auto MakeTinyShared(std::index_sequence<I...>) {
  constexpr BinaryOp kOps[] = {kAdd, kMul};
  return std::array<TinyFunctions, sizeof...(I)>{
      kTiny<TinyShared<kTinyOps[I / 4], kOps[I / 2 % 2], bool(I % 2)>>...};
}
// op1 and sub * or square, op2 and op3 + or -
constexpr BinaryOp kTinyProducts[] = {kMul, kTinySquare}, kTinySums[] = {kAdd, kSub};
// (Only a sum of squares looks at whether its last leaf is small.)
constexpr bool SmallLastCounts(size_t i) {
  return i / 16 % 4 == 3 && i / 8 % 2 == 0;
}
template <size_t... I>
constexpr auto MakeTinyLLEL(std::index_sequence<I...>) {
  return std::array<TinyFunctions, sizeof...(I)>{
      kTiny<TinyLLEL<kTinyProducts[I / 32 % 2], kTinyProducts[I / 16 % 2], kTinySums[I / 8 % 2],
                     kTinySums[I / 4 % 2], bool(I / 2 % 2), SmallLastCounts(I) && I % 2>>...};
}
constexpr auto kRunTinyLoad = std::array{kTiny<TinyLoad<false>>, kTiny<TinyLoad<true>>};
constexpr auto kRunTinyLL = MakeTinyLL(std::make_index_sequence<kTinyOpCount * 2>());
constexpr auto kRunTinyLLL =
    MakeTinyLLL(std::make_index_sequence<kTinyOpCount * kTinyOpCount * 2>());
constexpr auto kRunTinyLLEL = MakeTinyLLEL(std::make_index_sequence<64>());
constexpr auto kRunTinyShared = MakeTinyShared(std::make_index_sequence<kTinyOpCount * 4>());

// ---------------------------------------------------------------------------
// The tables of the functions that know their leaves, by the operations and
// the pattern of two leaves (kSrcKinds * first + second; two constants, a
// value computed ahead, have none). Each is made for the leading 0 that
// compiled code has with its last operation (see NeedsZero): none after
// + or - with a constant, one otherwise; other programs take the general
// function. A (leaf op leaf) op leaf knows its last leaf when it is a
// constant and the last operation + - * or /; a sum or difference of
// squares and a leaf, when the leaf is a small constant.

constexpr int kPairs = kSrcKinds * kSrcKinds;
constexpr Src SrcOfPair(size_t pair, int which) {
  return Src(which == 0 ? pair / kSrcKinds : pair % kSrcKinds);
}
// Whether a function is made for a leaf pair under an operation: not for two
// constants, and a power's right leaf is its exponent (a constant).
constexpr bool Known(BinaryOp op, size_t pair) {
  const Src a = SrcOfPair(pair, 0), b = SrcOfPair(pair, 1);
  if (!ReadsRight(op)) return a != kSrcK && b == kSrcK;
  return !(a == kSrcK && b == kSrcK);
}

template <bool kMake, class Body>
constexpr TinyFunctions MakeIf() {
  if constexpr (kMake) {
    return kKnownTiny<Body>;
  } else {
    return kNoTiny;
  }
}

template <size_t... I>
constexpr auto MakeKnownLoad(std::index_sequence<I...>) {
  return std::array<TinyFunctions, sizeof...(I)>{kKnownTiny<TinyLoad<true, Src(I)>>...};
}
// The leading 0 that compiled code keeps after an operation with a last leaf of the kind.
constexpr bool CompiledZero(BinaryOp op, Src last) {
  return !((op == kAdd || op == kSub) && last == kSrcK);
}
template <size_t... I>
constexpr auto MakeKnownLL(std::index_sequence<I...>) {
  return std::array<TinyFunctions, sizeof...(I)>{MakeIf<
      Known(kTinyOps[I / kPairs], I % kPairs),
      TinyLL<kTinyOps[I / kPairs], CompiledZero(kTinyOps[I / kPairs], SrcOfPair(I % kPairs, 1)),
             SrcOfPair(I % kPairs, 0), SrcOfPair(I % kPairs, 1)>>()...};
}
// op1 any, op2 + - * /, the last leaf a constant.
template <size_t... I>
constexpr auto MakeKnownLLL(std::index_sequence<I...>) {
  return std::array<TinyFunctions, sizeof...(I)>{
      MakeIf<Known(kTinyOps[I / (4 * kPairs)], I % kPairs),
             TinyLLL<kTinyOps[I / (4 * kPairs)], kTinyOps[I / kPairs % 4],
                     CompiledZero(kTinyOps[I / kPairs % 4], kSrcK), SrcOfPair(I % kPairs, 0),
                     SrcOfPair(I % kPairs, 1), kSrcK>>()...};
}
// Squares of leaves 0 and 2, op2 and op3 + or -, leaf 4 a small constant.
template <size_t... I>
constexpr auto MakeKnownSquares(std::index_sequence<I...>) {
  return std::array<TinyFunctions, sizeof...(I)>{MakeIf<
      Known(kAdd, I % kPairs),
      TinyLLEL<kTinySquare, kTinySquare, kTinySums[I / (2 * kPairs)], kTinySums[I / kPairs % 2],
               false, true, SrcOfPair(I % kPairs, 0), SrcOfPair(I % kPairs, 1), kSrcK>>()...};
}
// op0 any, op + or *, with the leading 0; one leaf a constant.
constexpr bool KnownShared(BinaryOp op, size_t pair) {
  return Known(op, pair) && (SrcOfPair(pair, 0) == kSrcK || SrcOfPair(pair, 1) == kSrcK);
}
template <size_t... I>
constexpr auto MakeKnownShared(std::index_sequence<I...>) {
  constexpr BinaryOp kOps[] = {kAdd, kMul};
  return std::array<TinyFunctions, sizeof...(I)>{
      MakeIf<KnownShared(kTinyOps[I / (2 * kPairs)], I % kPairs),
             TinyShared<kTinyOps[I / (2 * kPairs)], kOps[I / kPairs % 2], true,
                        SrcOfPair(I % kPairs, 0), SrcOfPair(I % kPairs, 1)>>()...};
}
constexpr auto kKnownLoad = MakeKnownLoad(std::make_index_sequence<kSrcKinds>());
constexpr auto kKnownLL = MakeKnownLL(std::make_index_sequence<kTinyOpCount * kPairs>());
constexpr auto kKnownLLL = MakeKnownLLL(std::make_index_sequence<kTinyOpCount * 4 * kPairs>());
constexpr auto kKnownSquares = MakeKnownSquares(std::make_index_sequence<2 * 2 * kPairs>());
constexpr auto kKnownShared =
    MakeKnownShared(std::make_index_sequence<kTinyOpCount * 2 * kPairs>());

// The function that knows its leaves, where there is one; else the general one.
constexpr TinyFunctions Prefer(TinyFunctions known, TinyFunctions general) {
  return known.run != nullptr ? known : general;
}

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

  // The functions of the program's shape, its leaves set; run nullptr when
  // it has none.
  TinyFunctions Match() {
    constexpr TinyFunctions kNone{nullptr, nullptr};
    const int n = p_.count;
    if (n < 2 || n > 6) return kNone;
    const Instr& end = p_.ins[n - 1];
    if (end.kind != kKindEnd && end.kind != kKindEndAdd) return kNone;
    const bool zero = end.kind == kKindEndAdd;
    const Instr* in = p_.ins;
    if (n == 2 && in[0].kind == kKindLoad) {
      SetLeaf(0, in[0].a);
      return Prefer(zero ? kKnownLoad[SrcOf(0)] : kNoTiny, kRunTinyLoad[zero]);
    }
    const int op1 = TinyOpIndex(p_, in[0].kind, BinKind(kLL, kAdd), in[0].b);
    if (op1 >= 0) {
      SetLeaf(0, in[0].a);
      SetLeaf(1, in[0].b, kTinyOps[op1] == kPowInt ? 0 : -1);
      if (n == 2) {
        const BinaryOp op = kTinyOps[op1];
        const bool z = NeedsZero(zero, op, 1);
        const bool known = z == CompiledZero(op, SrcOf(1));
        return Prefer(known ? kKnownLL[size_t(op1 * kPairs + Pair(0, 1))] : kNoTiny,
                      kRunTinyLL[size_t(op1 * 2 + z)]);
      }
      const int op2 = TinyOpIndex(p_, in[1].kind, BinKind(kTL, kAdd), in[1].a);
      if (n == 3 && op2 >= 0) {
        SetLeaf(2, in[1].a, kTinyOps[op2] == kPowInt ? 2 : -1);
        const BinaryOp op = kTinyOps[op2];
        const bool z = NeedsZero(zero, op, 2);
        const bool known = op2 < 4 && SrcOf(2) == kSrcK && z == CompiledZero(op, kSrcK);
        return Prefer(known ? kKnownLLL[size_t((op1 * 4 + op2) * kPairs + Pair(0, 1))] : kNoTiny,
                      kRunTinyLLL[size_t((op1 * kTinyOpCount + op2) * 2 + z)]);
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
          const bool z = NeedsZero(zero, kTinyOps[op3], 4);
          const bool squares = kTinyOps[op1] == kTinySquare && sub == kPowInt;
          const size_t index =
              size_t((kTinyOps[op1] == kTinySquare) * 32 + (sub == kPowInt) * 16 +
                     (op2e == kSub) * 8 + (kTinyOps[op3] == kSub) * 4 + z * 2 + SmallConstant(4));
          const bool known = squares && !z && SmallConstant(4);
          const size_t known_index =
              size_t(((op2e == kSub) * 2 + (kTinyOps[op3] == kSub)) * kPairs + Pair(0, 2));
          return Prefer(known ? kKnownSquares[known_index] : kNoTiny, kRunTinyLLEL[index]);
        }
      }
      return kNone;
    }
    // The shared value: + and * give the same bits in either order.
    int op0 = 0;
    while (op0 < kTinyOpCount && in[0].kind != LLSKind(kTinyOps[op0])) ++op0;
    if (op0 == kTinyOpCount) return kNone;
    const uint8_t taken = in[1].kind;
    if (taken != TSharedKind(kAdd) && taken != SharedTKind(kAdd) && taken != TSharedKind(kMul) &&
        taken != SharedTKind(kMul))
      return kNone;
    const bool mul = taken == TSharedKind(kMul) || taken == SharedTKind(kMul);
    for (int i = 1; i < n - 1; ++i) {
      if (in[i].kind != TSharedKind(mul ? kMul : kAdd) &&
          in[i].kind != SharedTKind(mul ? kMul : kAdd))
        return kNone;
    }
    SetLeaf(0, in[0].a);
    SetLeaf(1, in[0].b, kTinyOps[op0] == kPowInt ? 0 : -1);
    t_.repeat = uint8_t(n - 2);
    return Prefer(zero ? kKnownShared[size_t((op0 * 2 + mul) * kPairs + Pair(0, 1))] : kNoTiny,
                  kRunTinyShared[size_t(op0 * 4 + mul * 2 + zero)]);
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

  // Where leaf i comes from, and the pattern of leaves i and j.
  Src SrcOf(int i) const {
    return t_.leaf[i] == kTinyX ? kSrcX : t_.leaf[i] == kTinyY ? kSrcY : kSrcK;
  }
  int Pair(int i, int j) const { return SrcOf(i) * kSrcKinds + SrcOf(j); }

  // Whether leaf i is a constant with the given bits.
  bool ConstantIs(int i, Real v) const {
    if (t_.leaf[i] == kTinyDouble) return SameReal(static_cast<Real>(t_.d[i]), v);
    return t_.leaf[i] == kTinyConstant && SameReal(t_.c[i], v);
  }

  // Whether the leading 0 still has to be added to a result whose last
  // operation is op with leaf i on its right. 0 + v is v but for v = -0;
  // a + c is -0 only when c is -0, and a - c only when c is +0 (in rounding
  // to nearest, both for a = -0 alone): with any other constant c the
  // addition changes no bits.
  bool NeedsZero(bool zero, BinaryOp op, int i) const {
    if (!zero) return false;
    if (op == kAdd) return t_.leaf[i] == kTinyX || t_.leaf[i] == kTinyY || ConstantIs(i, -Real(0));
    if (op == kSub) return t_.leaf[i] == kTinyX || t_.leaf[i] == kTinyY || ConstantIs(i, Real(0));
    return true;
  }

  // Whether leaf i is a constant of magnitude below kSmallLeaf.
  bool SmallConstant(int i) const {
    if (t_.leaf[i] == kTinyDouble) return true;
    return t_.leaf[i] == kTinyConstant && std::fabs(t_.c[i]) < kSmallLeaf;
  }

  const Program& p_;
  TinyProgram& t_;
};

}  // namespace

RunFunction MatchTiny(const Program& p, TinyProgram& t) {
  const TinyFunctions f = TinyMatcher(p, t).Match();
  t.many = f.many;
  return f.run;
}

}  // namespace formula
