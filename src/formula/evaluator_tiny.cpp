// The small functions of the common short shapes. A short program of a
// common shape (a leaf, leaf op leaf, (leaf op leaf) op leaf, a sum or
// difference of two products or squares and a leaf, a shared value taken
// again and again) gets a small function of its own, with no frame and no
// dispatch, which the one-point and the batch calls both use.
//
// Index: leaves and operations; the functions by shape; their tables;
// TinyMatcher, which finds the shape of a program; MatchTiny.
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>

#include "formula/evaluator_program.h"

namespace formula {
namespace {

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

}  // namespace

RunFunction MatchTiny(const Program& p, TinyProgram& t) {
  return TinyMatcher(p, t).Match();
}

}  // namespace formula
