// The translated form of a formula's code and the entry of the per-thread
// cache that holds it. Internal to the evaluator's files.
//
//   1. The instructions and the program
//   2. The cache entry: what a translation was made from, its small function
//   3. Making them: Translate (evaluator_translate.cpp), MatchTiny
//      (evaluator_tiny.cpp)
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
// gives UndefinedResult whichever side ran first).
#pragma once

#include <cstddef>
#include <cstdint>

#include "formula/evaluator.h"
#include "formula/evaluator_faults.h"

namespace formula {
namespace {

// ---------------------------------------------------------------------------
// 1. The instructions and the program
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

}  // namespace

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

// ---------------------------------------------------------------------------
// 2. The cache entry

// What a translation was made from: the length byte and the bytes of the
// code, and the constants it uses, as 16-byte pieces of the FormulaCode with a
// mask of the bytes that count. One pass compares them all.
struct Piece {
  uint16_t offset, mask;
};
constexpr int kMaxPieces = 256 / 16 + kConstantCount;

// The head of an entry (evaluator.h): what the one-point call looks at.
// `generation` is the formula's when it was translated, or kNoGeneration for
// a formula of generation 0 (unknown contents), whose entry is found by its
// address and its bytes; `run` runs the program (chosen when it is made). x
// and y are passed by address: the one-point call hands on the places its
// caller put them in, and no 80-bit value is copied.
constexpr uint64_t kNoGeneration = ~uint64_t{0};
using detail::TranslationHead;

// A short program of a common shape runs in a small function of its own
// (chosen when the translation is made, see ChooseRun), with its leaves here,
// next to the head: leaf i is x, y or the constant c[i] (d[i] when a double
// holds it exactly: it loads faster).
// The same function also comes as a loop over many points (`many`: out[i]
// gets the value at xs[i] and ys[i * y_step]), which the batch call runs.
enum TinyLeaf : uint8_t { kTinyConstant, kTinyX, kTinyY, kTinyDouble };
using ManyFunction = void (*)(const Real* xs, const Real* ys, size_t y_step, size_t n,
                              const FormulaCode& formula, const TranslationHead& head, Real* out);
struct TinyProgram {
  Real c[5];
  double d[5];
  uint32_t n[5];  // the exponent of an integer power whose base is leaf i
  uint8_t leaf[5];
  uint8_t repeat;     // how many times the shared value is taken
  ManyFunction many;  // the loop, when the program has such a function (the entry's run)
};

struct CacheEntry : TranslationHead {
  TinyProgram tiny;
  const FormulaCode* key;
  int piece_count;
  Piece pieces[kMaxPieces];
  alignas(16) unsigned char expected[kMaxPieces][16];
  Program program;
};

using RunFunction = decltype(TranslationHead::run);

// ---------------------------------------------------------------------------
// 3. Making them

// Translates the code and constants of the formula into p.
void Translate(const FormulaCode& formula, Program& p);
// The small function of a program of a common short shape, with its leaves
// and its loop put into t; nullptr (and no loop) when the program has no such
// shape.
RunFunction MatchTiny(const Program& p, TinyProgram& t);

}  // namespace formula
