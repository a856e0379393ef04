// The formula records new objects are built from, compiled once at start-up
// and never changed afterwards.
#pragma once

#include "formula/formula_code.h"

namespace objects {

struct DefaultFormulas {
  formula::FormulaCode Explicit;  // "X": also the record of relations, samples, tables, polylines
  formula::FormulaCode ParametricX;    // "T"
  formula::FormulaCode ParametricY;    // "T"
  formula::FormulaCode Polar;          // "F"
  formula::FormulaCode IntervalStart;  // "-5"
  formula::FormulaCode IntervalEnd;    // "5"
};

// Compiles the six defaults; false if one of them does not compile.
bool InitDefaultFormulas();
const DefaultFormulas& Defaults();

}  // namespace objects
