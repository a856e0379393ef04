// The one text form of every number the program shows.
#pragma once

#include <string>

#include "formula/formula_code.h"

namespace formula {

// |x| > 10000: scientific, the mantissa cut to 10 decimals (9 when negative),
// trailing zeros dropped down to three decimals, the exponent as "E+dd"
// ("1.00005E+04"; three or four digits from 1e100 on). 0 < |x| < 0.00001: the
// same with a signed four-digit exponent ("1.20E-0006"). Otherwise fixed with
// 9 decimals, correctly rounded, trailing zeros and a final point dropped
// ("6.283185307", "-0.125", "3", "0"). No leading blank; the point is always
// '.'; -0 shows as 0.
std::string FormatNumber(Real x);

}  // namespace formula
