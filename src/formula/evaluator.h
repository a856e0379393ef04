// The formula evaluator: runs the postfix code of a FormulaCode for one x and
// one y over 80-bit reals, and its companions (derivative, sign class, the
// reader of numbers in data files, copying and valuing constant formulas).
//
// Faults (invalid operation, division by zero, overflow of any intermediate
// result) end the evaluation with UndefinedResult; so does an operand without
// a value (an infinite or not-a-number x, y or constant), and code that would
// take more than 10 stack places or more values than it pushed (code read from
// a damaged file may be anything; unknown bytes do nothing). Underflow is no
// fault. The evaluator never changes the floating-point control word; division
// by zero and out-of-domain logarithms and roots are refused before they are
// computed, and after an overflow the invalid-operation and overflow flags are
// cleared (with any that were set before). It never shows anything.
//
// EvaluateFormula keeps, per thread, translations of the 8 codes run last into
// a faster internal form. A translation is found by the formula's generation
// (formula_code.h), which every writer of its code and constants renews; a
// formula of generation 0 has its code bytes and the constants the
// translation uses compared with the bytes it was made from, on each call.
// Either way a formula edited in place never meets a stale translation.
// EvaluateFormulaDirect runs the stored code byte by byte and is the
// definition of the results: all ways give the same bits.
#pragma once

#include <cstdint>
#include <span>

#include "formula/formula_code.h"

namespace platform {
class TextFile;
}

namespace formula {

// Computes ln 10 (from the single-precision 10) and empties this thread's
// translations. Called at start-up before any evaluation.
void InitEvaluator();

// The value of the formula at x (the argument byte: X, T or F) and y (Y), or
// UndefinedResult. A value v with |v| >= UndefinedValue is UndefinedResult.
// (Inline below: the formula evaluated last runs by one call, which reads x
// and y where they lie.)
inline Real EvaluateFormula(const Real& x, const Real& y, const FormulaCode& formula);
// The same for many points, where they are known ahead: out[i] gets the value
// at (xs[i], ys[i]), or at (xs[i], y), with the bits of one call per point.
// The translation is looked up once and its program runs over all the
// points in one loop (a short program's own function, point by point). Only the first min(sizes)
// points are evaluated; out may be xs itself (but not overlap it otherwise).
void EvaluateFormula(std::span<const Real> xs, std::span<const Real> ys, const FormulaCode& formula,
                     std::span<Real> out);
void EvaluateFormula(std::span<const Real> xs, Real y, const FormulaCode& formula,
                     std::span<Real> out);
// The same result, computed by running the code bytes one by one.
Real EvaluateFormulaDirect(Real x, Real y, const FormulaCode& formula);

// Central difference with h = 0.0001 (y = 0); UndefinedValue when either value
// or the quotient is undefined. Leaves the keyboard alone (the calling command empties it).
Real FormulaDerivative(Real x, const FormulaCode& formula);

// 2 for v >= UndefinedValue, else 1, -1 or 0 by the sign (-1e100 is class -1).
// (Inline: the scans take it at every sample.)
inline int SignClass(Real v) {
  if (v >= UndefinedValue) return 2;
  if (v > 0) return 1;
  if (v < 0) return -1;
  return 0;
}

// Reads the next number of a text file: skips up to a character of
// "*+-./0123456789Ee", takes the run of such characters (the character after
// it is consumed), compiles and evaluates it at x = 0, y = 0. value is
// UndefinedValue at the end of the file or when the field does not compile.
// Returns the error code of the last read (0 when all went well).
int ReadNumberField(platform::TextFile& file, Real& value);

// Copies a formula. The ValuedFormula form also clears the spare byte that
// follows the formula (its value is left as it was).
void CopyFormula(const FormulaCode& source, FormulaCode& destination);
void CopyFormula(const FormulaCode& source, ValuedFormula& destination);
// Copies source into destination and stores its value at x = 0, y = 0.
void EvaluateConstant(const FormulaCode& source, ValuedFormula& destination);

// ---------------------------------------------------------------------------
// The one-point call's way in, inline in its callers: the translation used
// last on this thread is found by one load and one comparison of the
// formula's generation, and runs by one indirect call, as a function of the
// formula compiled ahead would; any other is looked up out of line. (The
// sanitizer builds always look up, and there a translation found by its
// generation is also held against the formula's bytes.)

#if defined(__SANITIZE_ADDRESS__)
#define TALX1_CHECK_GENERATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALX1_CHECK_GENERATIONS 1
#endif
#endif

namespace detail {

// The head of a translation: the generation of the formula it was made from
// (or one that no formula has) and the function that runs it. x and y are
// passed by address: no 80-bit value is copied on the way.
struct TranslationHead {
  uint64_t generation;
  Real (*run)(const Real& x, const Real& y, const FormulaCode& formula,
              const TranslationHead& head);
};

// The translation used last on this thread (never null; before the first,
// one that holds no formula).
extern constinit thread_local const TranslationHead* t_last;

Real LookUpAndRun(const Real& x, const Real& y, const FormulaCode& formula);

}  // namespace detail

inline Real EvaluateFormula(const Real& x, const Real& y, const FormulaCode& formula) {
#if !defined(TALX1_CHECK_GENERATIONS)
  const detail::TranslationHead* last = detail::t_last;
  if (last->generation == formula.Generation()) [[likely]]
    return last->run(x, y, formula, *last);
#endif
  return detail::LookUpAndRun(x, y, formula);
}

}  // namespace formula
