// Compile time of formulas: a short one and one of the full 255 characters.
#include <benchmark/benchmark.h>

#include <string>

#include "formula/compiler.h"
#include "formula/text.h"

namespace {

// Times CompileFormula on text that is upper-cased and stored before the loop, so each iteration
// pays just for a copy and the compilation.
constexpr const char* kPart = "SIN(X)*COS(X)+SQRT(ABS(X*2.5))-LN(X^2+1)/EXP(X)+LOG2(X+3)*TG(X/4)";

std::string LongFormula() {
  const std::string part = kPart;
  // Three parts of 65 characters, two plus signs and a tail of 58 make 3 * 65 + 2 + 58 = 255.
  return part + "+" + part + "+" + part +
         "-ATG(X)*ACOS(X/9)+ABS(Y-1.25)*INT(X*7)-ACTG(X)/CTG(X-0.25)";  // 255 characters
}

void Compile(benchmark::State& state, const std::string& text) {
  formula::ShortString source;
  source.Assign(formula::UpperCaseFormula(text));
  std::array<formula::Real, formula::kConstantCount> constants{};
  for (auto _ : state) {
    // A fresh copy keeps source intact for the next iteration, whatever CompileFormula does to its
    // argument.
    formula::ShortString code = source;
    bool error = true;
    formula::CompileFormula(code, constants, error);
    if (error) {
      state.SkipWithError("the formula does not compile");
      break;
    }
    benchmark::DoNotOptimize(code);
    benchmark::DoNotOptimize(constants);
  }
}

void BM_CompileShort(benchmark::State& state) {
  Compile(state, "2*X-1");
}
BENCHMARK(BM_CompileShort);

void BM_CompileLong(benchmark::State& state) {
  const std::string text = LongFormula();
  // After SkipWithError the loop in Compile runs no iterations, so no time is reported for another
  // length.
  if (text.size() != 255) state.SkipWithError("the long formula is not 255 characters");
  Compile(state, text);
}
BENCHMARK(BM_CompileLong);

}  // namespace
