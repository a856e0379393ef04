// The general runner: a translated program run instruction by instruction
// over one point or a span of points. Internal to the evaluator: evaluator.cpp
// alone includes it (its one-point and batch calls instantiate the runner).
//
// Index: RunProgram (the loop of the instructions that call no library
// function, the instructions that call one, the results); RunOne.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "formula/evaluator_program.h"

namespace formula {
namespace {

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

// One point, its result in a register (an entry's run).
template <bool kUsesY, bool kShared>
Real RunOne(const Real& x, const Real& y, const FormulaCode&, const TranslationHead& head) {
  const Program& p = static_cast<const CacheEntry&>(head).program;
  return RunProgram<1, kUsesY, true, false, kShared>(p, &x, &y, nullptr, 1);
}

}  // namespace
}  // namespace formula
