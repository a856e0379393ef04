// Rounding a real to the nearest integer, halves to the even neighbour: how
// pixels are found from world coordinates, and how a count, a number of
// steps or a point number typed as a formula becomes an integer.
#pragma once

#include <limits>

#include "formula/formula_code.h"

namespace formula {

// 1.5 times the power of two whose unit in the last place is 1: adding and
// subtracting it rounds a smaller value to an integer in the current rounding
// mode (to nearest, halves to even), without a library call.
constexpr Real RoundingShift() {
  Real c = 1.5L;
  for (int i = 1; i < std::numeric_limits<Real>::digits; ++i) c *= 2;
  return c;
}

// The nearest integer, halves to the even neighbour, for |v| below 2^62
// (exact below 2^53; above, the nearest double of it). Callers check the
// range first: beyond it, and for NaN, the result is not specified.
inline long RoundHalfEven(Real v) {
  const Real shifted = v + RoundingShift();
  // Through double: an exact conversion of a whole number, and a truncation
  // that needs no change of the x87 control word.
  return static_cast<long>(static_cast<double>(shifted - RoundingShift()));
}

}  // namespace formula
