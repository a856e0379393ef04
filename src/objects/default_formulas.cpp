/*
 * Compiles six fixed texts into one shared set, which must be filled before objects are built from
 * it.
 */
#include "objects/default_formulas.h"

#include "formula/compiler.h"

namespace objects {
namespace {

DefaultFormulas g_defaults;

}  // namespace

bool InitDefaultFormulas() {
  g_defaults = DefaultFormulas{};
  bool ok = formula::CompileText("X", g_defaults.Explicit);
  // ok stands to the right of && so that each text is compiled even after an earlier failure.
  ok = formula::CompileText("T", g_defaults.ParametricX) && ok;
  ok = formula::CompileText("T", g_defaults.ParametricY) && ok;
  ok = formula::CompileText("F", g_defaults.Polar) && ok;
  ok = formula::CompileText("-5", g_defaults.IntervalStart) && ok;
  ok = formula::CompileText("5", g_defaults.IntervalEnd) && ok;
  return ok;
}

const DefaultFormulas& Defaults() {
  return g_defaults;
}

}  // namespace objects
