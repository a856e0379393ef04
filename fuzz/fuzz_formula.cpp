// Any bytes as a formula text (cut to 255 characters): it either compiles to
// code that evaluates safely or is refused. The same bytes also go to the
// evaluator directly as code, as a damaged desktop file may hold. Every
// evaluation must give the same bits by both ways of running code, a value
// that is defined (|v| < 1e100) or UndefinedResult, and leave no fault flag.
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <string_view>

#include "formula/compiler.h"
#include "formula/evaluator.h"

namespace {

using formula::Real;

constexpr int kFaultFlags = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;

void Fail(const char* what, Real x, Real y) {
  std::fprintf(stderr, "%s at x=%Lg y=%Lg\n", what, x, y);
  std::abort();
}

void Check(const formula::FormulaCode& f) {
  static const Real kPoints[][2] = {{0, 0},
                                    {1, -1},
                                    {-2.5L, 3},
                                    {1e-300L, 1e300L},
                                    {-8, 0.5L},
                                    {1e3000L, -1e3000L},
                                    {3.14159L, 1e-4940L}};
  for (const auto& p : kPoints) {
    std::feclearexcept(FE_ALL_EXCEPT);
    const Real fast = formula::EvaluateFormula(p[0], p[1], f);
    const Real direct = formula::EvaluateFormulaDirect(p[0], p[1], f);
    if (std::memcmp(&fast, &direct, 10) != 0) Fail("translation and code differ", p[0], p[1]);
    if (!(std::fabs(fast) < formula::UndefinedValue) && fast != formula::UndefinedResult) {
      Fail("neither a value nor UndefinedResult", p[0], p[1]);
    }
    if (std::fetestexcept(kFaultFlags) != 0) Fail("a fault flag was left raised", p[0], p[1]);
  }
  // The batch calls over the same points: the bits of one call per point.
  constexpr size_t kCount = std::size(kPoints);
  Real xs[kCount], ys[kCount], many[kCount], one_y[kCount];
  for (size_t i = 0; i < kCount; ++i) {
    xs[i] = kPoints[i][0];
    ys[i] = kPoints[i][1];
  }
  formula::EvaluateFormula(xs, ys, f, many);
  formula::EvaluateFormula(xs, ys[1], f, one_y);
  for (size_t i = 0; i < kCount; ++i) {
    const Real single = formula::EvaluateFormula(xs[i], ys[i], f);
    if (std::memcmp(&many[i], &single, 10) != 0) Fail("batch and one point differ", xs[i], ys[i]);
    const Real single_y = formula::EvaluateFormula(xs[i], ys[1], f);
    if (std::memcmp(&one_y[i], &single_y, 10) != 0) Fail("batch with one y differs", xs[i], ys[1]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  formula::InitEvaluator();
  const std::string_view text(reinterpret_cast<const char*>(data), size > 255 ? 255 : size);

  formula::FormulaCode f;
  if (formula::CompileText(text, f)) {
    Check(f);
    // Edited in place: a changed constant must be seen by the next evaluation.
    {
      formula::FormulaWriter w(f);
      for (Real& c : w.Constants()) c = c * 2 + 1;
    }
    Check(f);
  }

  // The same bytes as code, over constants of every kind of size.
  formula::FormulaCode raw;
  const Real constants[] = {0,   1,        2,     0.5L,  -3,    7,       1e300L, 1e-300L,
                            100, 1.0L / 3, 32766, 32767, -0.0L, 1e4000L, 2.5L,   1000.5L};
  {
    formula::FormulaWriter w(raw);
    w.Code().Assign(text);
    for (int i = 0; i < formula::kConstantCount; ++i) w.Constants()[i] = constants[i % 16];
  }
  Check(raw);
  // Constants from the input itself, where there is enough of it; not-a-number
  // and infinite patterns are what a damaged file may hold.
  if (size >= 10 * 4) {
    {
      formula::FormulaWriter w(raw);
      for (int i = 0; i < formula::kConstantCount; ++i) {
        std::memcpy(&w.Constants()[i], data + (10 * i) % (size - 9), 10);
      }
    }
    Check(raw);
  }
  return 0;
}
