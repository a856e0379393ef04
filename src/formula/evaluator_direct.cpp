// EvaluateFormulaDirect: the stored code run byte by byte. It is the
// definition of the results: the translations give the same bits, which the
// tests and the fuzz target hold them to.
#include "formula/evaluator.h"

#include <cstdint>

#include "formula/evaluator_faults.h"

namespace formula {

Real EvaluateFormulaDirect(Real x, Real y, const FormulaCode& formula) {
  Real slot[kStackPlaces];
  int t = 0;  // values on the stack
  const ShortString& code = formula.Code();
  for (int i = 0; i < code.length; ++i) {
    const uint8_t b = code.bytes[i];
    if (b <= kCodeLastConstant || b == kCodeY || b == kCodeArgument) {
      if (t == kStackPlaces) return UndefinedResult;
      slot[t++] = b == kCodeArgument ? x : b == kCodeY ? y : formula.Constants()[b];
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

}  // namespace formula
