// Translation: a formula's code -> an expression tree -> the accumulator
// program of evaluator_program.h.
//
// Index: the tree's nodes; Translator (building the tree, taking the leading
// 0, counting shared values, generating the instructions); Translate.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "formula/evaluator_program.h"

namespace formula {
namespace {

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
    const ShortString& code = formula_.Code();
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
    p_.leaves[b] = formula_.Constants()[b];
  }

  // The operand byte of a leaf node.
  uint8_t Operand(int i) const {
    const uint8_t b = nodes_[i].op;
    if (b > kCodeLastConstant) return b;
    const Real c = formula_.Constants()[b];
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
    const Real b = formula_.Constants()[exponent_leaf];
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
          SameReal(formula_.Constants()[nodes_[n.left].op], positive_zero)) {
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
      if (SameReal(formula_.Constants()[j], formula_.Constants()[b])) return j;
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

}  // namespace

void Translate(const FormulaCode& formula, Program& p) {
  Translator(formula, p).Run();
}

}  // namespace formula
