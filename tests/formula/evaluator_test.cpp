#include "formula/evaluator.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "formula/compiler.h"
#include "formula/records.h"
#include "platform/backend.h"
#include "platform/input.h"

namespace formula {
namespace {

constexpr Real kPi = 3.14159265358979323846264338327950288L;
constexpr Real U = UndefinedResult;
constexpr Real kInf = std::numeric_limits<Real>::infinity();
constexpr Real kNaN = std::numeric_limits<Real>::quiet_NaN();

FormulaCode Compiled(std::string_view text) {
  FormulaCode f;
  EXPECT_TRUE(CompileText(text, f)) << text;
  return f;
}

// Code in the notation of the compiler's tables (cN, X, Y, swap, + - * / ^,
// function letters), plus 0xNN for any byte.
FormulaCode Raw(std::string_view notation, std::vector<Real> constants = {}) {
  FormulaCode f;
  std::istringstream in{std::string(notation)};
  std::string token, bytes;
  const std::string_view ops = "+-*/^";
  while (in >> token) {
    if (token.rfind("0x", 0) == 0) {
      bytes += static_cast<char>(std::stoi(token, nullptr, 16));
    } else if (token[0] == 'c' && token.size() > 1) {
      bytes += static_cast<char>(std::stoi(token.substr(1)));
    } else if (token == "X") {
      bytes += '\x1E';
    } else if (token == "Y") {
      bytes += '\x1D';
    } else if (token == "swap") {
      bytes += '\xFF';
    } else if (token.size() == 1 && ops.find(token[0]) != std::string_view::npos) {
      bytes += static_cast<char>(0x22 + ops.find(token[0]));
    } else {
      bytes += token;
    }
  }
  formula::FormulaWriter w(f);
  w.Code().Assign(bytes);
  for (size_t i = 0; i < constants.size(); ++i) w.Constants()[i] = constants[i];
  return f;
}

// Bit-for-bit equality of two extended values (the 10 significant bytes).
bool SameBits(Real a, Real b) {
  return std::memcmp(&a, &b, 10) == 0;
}

// |v - expected| within a relative tolerance, in extended precision (EXPECT_NEAR
// would compare doubles).
::testing::AssertionResult Near(Real v, Real expected, Real tolerance) {
  if (std::fabs(v - expected) <= tolerance * std::fabs(expected))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << v << " is not " << expected;
}

// Both ways of running the code, which must agree to the bit.
Real Evaluate(Real x, Real y, const FormulaCode& f) {
  const Real fast = EvaluateFormula(x, y, f);
  const Real direct = EvaluateFormulaDirect(x, y, f);
  EXPECT_TRUE(SameBits(fast, direct)) << "fast " << fast << " direct " << direct;
  return fast;
}

class EvaluatorTest : public ::testing::Test {
 protected:
  void SetUp() override { InitEvaluator(); }
};

struct EvalCase {
  const char* text;
  Real x, y;
  Real expected;
  Real tolerance;  // relative; 0 asks for the exact value
};

TEST_F(EvaluatorTest, ValuesAndFaults) {
  const EvalCase cases[] = {
      {"X", 5, 0, 5, 0},
      {"Y*X", 3, 4, 12, 0},
      {"1/X", 0, 0, U, 0},
      {"0/X", 0, 0, U, 0},  // 0/0
      {"LN(X)", 0, 0, U, 0},
      {"LN(X)", -1, 0, U, 0},
      {"LG(X)", 0, 0, U, 0},
      {"LG(X)", 10, 0, 1, 0},
      {"LOG2(X)", 8, 0, 3, 1e-18L},
      {"SQRT(X)", -1, 0, U, 0},
      {"SQRT(X)", 0, 0, 0, 0},
      {"EXP(X)", 230, 0, 7.722018499983835717562e99L, 1e-17L},
      {"EXP(X)", 231, 0, U, 0},
      {"EXP(-X*X)", 200, 0, 0, 0},   // underflow is no fault
      {"1/EXP(X)", 20000, 0, U, 0},  // overflow inside, though 1/inf would be 0
      {"ATG(EXP(X))", 20000, 0, U, 0},
      {"X*X/X", 1e60L, 0, 1e60L, 1e-18L},  // intermediate values beyond 1e100 are fine
      {"X", 1e100L, 0, U, 0},
      {"-X", 1e100L, 0, U, 0},
      {"X", 9.99e99L, 0, 9.99e99L, 0},
      {"ASIN(X)", 0.5, 0, kPi / 6, 1e-18L},
      {"ASIN(X)", 1, 0, U, 0},
      {"ASIN(X)", -1, 0, U, 0},
      {"ASIN(X)", 2, 0, U, 0},
      {"ACOS(X)", 0.5, 0, kPi / 3, 1e-18L},
      {"ACOS(X)", -1, 0, U, 0},
      {"ATG(X)+ACTG(X)", 3, 0, kPi / 2, 1e-18L},
      {"INT(X)", -2.7L, 0, -2, 0},
      {"INT(X)", 2.7L, 0, 2, 0},
      {"ABS(X)", -2.5, 0, 2.5, 0},
      {"CTG(X)", 0, 0, U, 0},
      {"TG(X)*CTG(X)", 1, 0, 1, 1e-18L},
      {"SIN(X)^2+COS(X)^2", 0.7L, 0, 1, 1e-18L},
      // The squaring after the last factor of an integer power overflows here.
      {"X^1/X", 1e3000L, 0, U, 0},
      {"X^2", -0.0L, 0, 0, 0},  // 0^b is +0, also for a zero with a sign
      {"X^3", -0.0L, 0, 0, 0},
  };
  for (const EvalCase& c : cases) {
    const FormulaCode f = Compiled(c.text);
    const Real v = Evaluate(c.x, c.y, f);
    if (c.tolerance == 0) {
      EXPECT_TRUE(SameBits(v, c.expected)) << c.text << " at " << c.x << ": " << v;
    } else {
      EXPECT_TRUE(Near(v, c.expected, c.tolerance)) << c.text << " at " << c.x;
    }
  }
}

TEST_F(EvaluatorTest, TangentNearPoleStaysFinite) {
  // cos is never exactly 0 at the extended pi/2: a large quotient, still a value.
  const Real v = Evaluate(kPi / 2, 0, Compiled("TG(X)"));
  EXPECT_GT(std::fabs(v), 1e18L);
  EXPECT_LT(std::fabs(v), UndefinedValue);
}

// a^b through the code X Y ^ (x = a, y = b).
TEST_F(EvaluatorTest, PowerRule) {
  const FormulaCode pow = Raw("X Y ^");
  struct {
    Real a, b, expected, tolerance;
  } cases[] = {
      {0, -1, 0, 0},  // 0^b is 0 for every b
      {0, 0, 0, 0},
      {0, 2.5, 0, 0},
      {-5, 0, 1, 0},   // a^0 is 1
      {-2, 3, -8, 0},  // integer path
      {2, 10, 1024, 0},
      {-1, 32765, -1, 0},          // still the integer path
      {-1, 32767, 1, 0},           // not any more: |b| > 1000 gives the positive root
      {-8, 1.0L / 3, -2, 1e-18L},  // odd root of a negative number
      {-8, -1.0L / 3, -0.5, 1e-18L},
      {-4, 0.5, 2, 1e-18L},                            // even: |a|^b
      {-2, -1, -0.5, 1e-18L},                          // negative odd integer exponent
      {-4, 2.5, 32, 1e-18L},                           // round(2.5) = 2: even, positive
      {-4, 1.5, 8, 1e-18L},                            // round(1.5) = 2
      {-4, 3.5, 128, 1e-18L},                          // round(3.5) = 4
      {-2, 0.0005L, std::pow(2.0L, 0.0005L), 1e-18L},  // below 0.001: m = 0
      {0.5, 100000.5L, 0, 0},                          // e^w underflows: no fault
      {10, 5000, U, 0},                                // overflow of the product
      {1e-10L, 1e4932L, U, 0},                         // w itself overflows
      {kNaN, 0, U, 0},                                 // an operand without a value gives none
      {kInf, -1, U, 0},
      {0, kNaN, U, 0},
  };
  for (const auto& c : cases) {
    const Real v = Evaluate(c.a, c.b, pow);
    if (c.tolerance == 0) {
      EXPECT_TRUE(SameBits(v, c.expected)) << c.a << "^" << c.b << " = " << v;
    } else {
      EXPECT_TRUE(Near(v, c.expected, c.tolerance)) << c.a << "^" << c.b;
    }
  }
}

// The squaring after the last factor of an integer power is a fault when it
// overflows, though the result does not need it: from |base| = 2^8192 on.
// (a^b scaled down by 2^-12300, so that the power itself may be huge.)
TEST_F(EvaluatorTest, TheLastSquaringOfAnIntegerPowerFaultsExactly) {
  const Real scale = 0x1p-12300L;
  const FormulaCode scaled = Raw("X Y ^ c1 *", {0, scale});
  const Real below_4096 = std::nextafter(0x1p4096L, Real(0));
  const Real below_8192 = std::nextafter(0x1p8192L, Real(0));
  const Real below_2048 = std::nextafter(0x1p2048L, Real(0));
  struct {
    Real a, b;
    bool fault;
  } cases[] = {
      {below_8192, 1, false}, {-below_8192, 1, false}, {0x1p8192L, 1, true},
      {below_4096, 2, false}, {0x1p4096L, 2, true},    {-0x1p4096L, 2, true},
      {below_4096, 3, false}, {0x1p4096L, 3, true},    {below_2048, 6, false},
      {0x1p2048L, 6, true},  // base^4, squared: 2^16384
  };
  for (const auto& c : cases) {
    const Real v = Evaluate(c.a, c.b, scaled);
    if (c.fault) {
      EXPECT_TRUE(SameBits(v, U)) << c.a << "^" << c.b << " = " << v;
    } else {
      Real p = 1;
      for (int i = 0; i < int(c.b); ++i) p *= c.a;
      EXPECT_TRUE(Near(v, p * scale, 1e-17L)) << c.a << "^" << c.b << " = " << v;
    }
  }
  // A sum of two squares past the bound whose squares are each below it, and not.
  const FormulaCode circle = Compiled("X^2+Y^2-4");
  for (Real x : {below_4096, 0x1p4096L, Real(3)})
    EXPECT_TRUE(SameBits(Evaluate(x, below_4096, circle), U));
  // A square past the bound that a last constant would bring back to 0, and
  // one that a smaller constant leaves far above: both faults.
  for (Real c : {0x1p8192L, 0x1p7999L}) {
    const FormulaCode f = Raw("c0 X c1 ^ + Y c1 ^ + c2 -", {0, 2, c});
    Real at[1] = {0x1p4096L}, batch[1];
    EvaluateFormula(at, 0, f, batch);
    EXPECT_TRUE(SameBits(Evaluate(0x1p4096L, 0, f), U)) << c;
    EXPECT_TRUE(SameBits(batch[0], U)) << c;
  }
}

// Code that the compiler never makes, as a damaged desktop file may hold.
TEST_F(EvaluatorTest, DamagedCode) {
  const std::string eleven(11, '\x1E'), ten(10, '\x1E');
  struct {
    FormulaCode f;
    Real expected;
  } cases[] = {
      {Raw(""), U},
      {Raw("+"), U},  // stack underflow
      {Raw("X +"), U},
      {Raw("X swap"), U},
      {Raw("A"), U},                                        // a function of nothing
      {Raw(eleven + std::string(10, '\x22')), U},           // an 11th push
      {Raw(ten + std::string(9, '\x22')), 20},              // ten places are fine: 10x at x = 2
      {Raw("0x1F 0x20 0x21 0x27 E O P R Z 0x40 0xFE"), U},  // nothing pushed
      {Raw("X 0x20 E c1 0x21 0x50 + Z", {0, 3}), 5},        // unknown bytes do nothing
      {Raw("X Y"), 7},                                      // the top value is the result
      {Raw("c1 c0 / X", {0, 1}), U},                        // a fault below the result still counts
      {Raw("c1 c2 / X", {0, 1, 4}), 2},
      {Raw("c1 c0 +", {0, kInf}), U},  // non-finite constants
      {Raw("c1", {0, kNaN}), U},
      {Raw("c1 X ^", {0, kNaN}), U},
  };
  for (const auto& c : cases) {
    const Real v = Evaluate(2, 7, c.f);
    EXPECT_TRUE(SameBits(v, c.expected)) << std::string(c.f.Code().View()) << ": " << v;
  }
}

// Formulas from a small grammar: every one that compiles gives the same bits
// from the translation as from the stored code.
std::string RandomFormula(std::mt19937& rng, int depth) {
  static const char* const functions[] = {"SIN", "COS", "TG", "CTG", "ASIN", "ACOS", "ATG", "ACTG",
                                          "EXP", "LG",  "LN", "ABS", "SQRT", "INT",  "LOG2"};
  static const char* const leaves[] = {"X", "Y", "2", "0.5", "3", "PI", "0", "1E+3", "7.25"};
  const int pick = std::uniform_int_distribution<int>(0, depth <= 0 ? 1 : 9)(rng);
  if (pick <= 1) return leaves[std::uniform_int_distribution<int>(0, 8)(rng)];
  if (pick <= 3)
    return std::string(functions[std::uniform_int_distribution<int>(0, 14)(rng)]) + "(" +
           RandomFormula(rng, depth - 1) + ")";
  if (pick == 4) return "(-" + RandomFormula(rng, depth - 1) + ")";
  const char op = "+-*/^"[std::uniform_int_distribution<int>(0, 4)(rng)];
  std::string l = RandomFormula(rng, depth - 1), r = RandomFormula(rng, depth - 1);
  if (pick >= 8) return "(" + l + op + r + ")";
  return l + op + r;
}

// Formulas of every shape the translation knows, with their faults (x = 0,
// huge x, the last squaring) and signed zeros.
const char* const kFixedFormulas[] = {
    "X", "2*X-1", "SIN(X)/X", "X^2+Y^2-4", "SQRT(ABS(X))*EXP(-X*X)", "(X+1)*((X+1)*((X+1)*(X+1)))",
    "(SIN(X)+COS(Y))*(LN(X)-EXP(Y))/(X^2-Y^3)", "((X-1)*(X-2))/((X-3)*(Y-4))-(X*Y)^(X-Y)", "2^X^Y",
    "-X^2^0.5", "X^Y^(1/3)",
    // values that occur more than once
    "(X+1)*(X+1)-(X+1)/(1+X)", "(X^2+1)*(X^2-1)/X^2", "SIN(Y*2)*(Y*2)^(2*Y)", "(X/0)*(X/0)",
    // signed zeros along the leading 0 + ...
    "(-X)*0", "(-X)*0+(-X)*0", "(-X)*0-X*0", "(-X)*0*Y-0",
    // short programs, each shape with its faults (x = 0, huge x, the last squaring)
    "Y", "-X", "X/Y", "Y^3", "X^1", "1/X-1", "X^2/Y", "X^3/Y+1", "2-X^2", "X*X-Y*Y+2", "X^2-Y^4-1",
    "X^2-Y*Y-1", "X*X+Y^2+0.5", "(X-Y)*(X-Y)", "(X/Y)+(X/Y)+(X/Y)", "(Y^2)*((Y^2)*(Y^2))",
    "(X-1)*((X-1)*((X-1)*((X-1)*((X-1)*(X-1)))))",
    // the leading 0 after a last + or - with a zero, another constant, x or y
    "X+0", "X-0", "2*X-0", "X*Y+0", "X*Y-0.5", "X^2+Y^2-0", "X^2-Y^2+0", "Y-X", "X/3+Y",
    "0.1*X-0.3", "PI*Y+1", "3-X", "(X-1)/3", "(X+Y)*2", "-X*0.5", "(Y+0.1)*(0.1+Y)",
    // sums of squares with a last leaf small or not
    "X^2+Y^2-1E4000", "X^2+Y^2+1E300", "X^2+Y^2-X", "X^2-Y^2-4", "Y^2+X^2*1"};

TEST_F(EvaluatorTest, TranslationGivesTheBitsOfTheStoredCode) {
  std::mt19937 rng(12345);
  const Real points[] = {0,        -0.0L,    1,     -1,      0.5L,  -2.75L,    3,         -8,
                         1e-3000L, -1e3000L, 1e40L, kPi / 2, 12.5L, 0x1p4096L, -0x1p4096L};
  const auto& fixed = kFixedFormulas;
  int compiled = 0;
  for (int n = 0; n < 3000 + int(std::size(fixed)); ++n) {
    const std::string text = n < int(std::size(fixed)) ? fixed[n] : RandomFormula(rng, 5);
    FormulaCode f;
    if (!CompileText(text, f)) continue;
    ++compiled;
    for (Real x : points) {
      for (Real y : {Real(0), -Real(0), Real(-3), Real(2.5L), 0x1p4096L}) {
        const Real fast = EvaluateFormula(x, y, f), direct = EvaluateFormulaDirect(x, y, f);
        ASSERT_TRUE(SameBits(fast, direct))
            << text << " at " << x << ", " << y << ": " << fast << " vs " << direct;
      }
    }
  }
  EXPECT_GT(compiled, 1000);
}

// The batch calls against one call per point, on random formulas at random
// and special points; an odd count leaves a point past the groups, and the
// results may go over the xs themselves.
TEST_F(EvaluatorTest, BatchGivesTheBitsOfOnePointCalls) {
  std::mt19937 rng(777);
  std::uniform_real_distribution<double> wide(-10, 10);
  const Real special[] = {0, -0.0L, 1, -1, 0.5L, -8, 1e-3000L, -1e3000L, kPi / 2, kInf, kNaN};
  std::vector<Real> xs, ys, out, one_y, in_place;
  int compiled = 0;
  const auto& fixed = kFixedFormulas;
  for (int n = 0; n < 3000 + int(std::size(fixed)); ++n) {
    const std::string text = n < int(std::size(fixed)) ? fixed[n] : RandomFormula(rng, 5);
    FormulaCode f;
    if (!CompileText(text, f)) continue;
    ++compiled;
    const size_t count = 1 + n % 37;
    xs.resize(count);
    ys.resize(count);
    for (size_t i = 0; i < count; ++i) {
      xs[i] = (n + i) % 5 == 0 ? special[(n + i) % std::size(special)] : Real(wide(rng));
      ys[i] = (n + i) % 7 == 0 ? special[(n * 3 + i) % std::size(special)] : Real(wide(rng));
    }
    out.assign(count, 0);
    one_y.assign(count, 0);
    EvaluateFormula(xs, ys, f, out);
    EvaluateFormula(xs, ys[0], f, one_y);
    in_place = xs;
    EvaluateFormula(in_place, ys[0], f, in_place);
    for (size_t i = 0; i < count; ++i) {
      const Real single = EvaluateFormula(xs[i], ys[i], f);
      ASSERT_TRUE(SameBits(out[i], single)) << text << " at " << xs[i] << ", " << ys[i];
      const Real single_y = EvaluateFormula(xs[i], ys[0], f);
      ASSERT_TRUE(SameBits(one_y[i], single_y)) << text << " at " << xs[i] << ", " << ys[0];
      ASSERT_TRUE(SameBits(in_place[i], single_y)) << text << " in place at " << xs[i];
    }
  }
  EXPECT_GT(compiled, 1000);
  // Code the translation refuses, or runs byte by byte, and an empty span.
  for (const FormulaCode& f : {Raw("+"), Raw("X Y"), Raw("c1 c0 / X", {0, 1})}) {
    Real x[3] = {1, 2, 3}, r[3] = {-1, -1, -1};
    EvaluateFormula(x, 5, f, r);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(SameBits(r[i], EvaluateFormula(x[i], 5, f)));
    EvaluateFormula(std::span<const Real>(), 5, f, r);
    EXPECT_TRUE(SameBits(r[0], EvaluateFormula(1, 5, f)));
  }
}

// A formula's fields cannot be written in place: only a FormulaWriter gives
// them, and it renews the generation when it closes. (The stale translation
// of a constant changed behind the evaluator's back cannot be written.)
template <class F>
concept TextWritable = requires(F& f) {
  f.Text().Assign("");
};
template <class F>
concept CodeWritable = requires(F& f) {
  f.Code().Assign("");
};
template <class F>
concept ConstantWritable = requires(F& f) {
  f.Constants()[1] = 3;
};
template <class F>
concept CodeReachable = requires(F& f) {
  f.code_.length;
};
template <class F>
concept GenerationReachable = requires(F& f) {
  f.generation_;
};
static_assert(!TextWritable<FormulaCode> && !CodeWritable<FormulaCode>);
static_assert(!ConstantWritable<FormulaCode> && !CodeReachable<FormulaCode>);
static_assert(!GenerationReachable<FormulaCode>);
static_assert(TextWritable<formula::FormulaWriter> && ConstantWritable<formula::FormulaWriter>);
static_assert(!std::is_aggregate_v<FormulaCode>);

// While a writer is open the formula is of generation 0 ("contents not
// known"): the bytes the translation was made from are compared on every
// call, so even an evaluation in the middle of a change meets no stale
// translation; when it closes the formula has a number of its own.
TEST_F(EvaluatorTest, FormulaChangedInPlaceIsNeverStale) {
  FormulaCode f = Compiled("X^2");
  EXPECT_EQ(EvaluateFormula(3, 0, f), 9);
  {
    formula::FormulaWriter w(f);
    EXPECT_EQ(f.Generation(), 0u);
    w.Constants()[1] = 3;  // the integer exponent decided at translation
    EXPECT_EQ(EvaluateFormula(3, 0, f), 27);
    w.Constants()[1] = 2.5;
    EXPECT_NEAR(EvaluateFormula(4, 0, f), 32, 1e-16L);
  }
  EXPECT_NE(f.Generation(), 0u);
  EXPECT_NEAR(EvaluateFormula(4, 0, f), 32, 1e-16L);
  ASSERT_TRUE(CompileText("X+2", f));
  EXPECT_EQ(EvaluateFormula(3, 0, f), 5);
  ASSERT_TRUE(CompileText("X*2", f));  // same length, one byte differs
  EXPECT_EQ(EvaluateFormula(3, 0, f), 6);
  const uint64_t compiled = f.Generation();
  {
    formula::FormulaWriter w(f);
    ShortString& code = w.Code();
    code.bytes[code.length] = 0x24;  // a byte past the length changes nothing
    EXPECT_EQ(EvaluateFormula(3, 0, f), 6);
    ++code.length;  // ... until it is part of the code
    EXPECT_EQ(EvaluateFormula(3, 0, f), U);
  }
  EXPECT_NE(f.Generation(), compiled);
  EXPECT_EQ(EvaluateFormula(3, 0, f), U);
}

// Every writer renews the generation, by which the translation is then found
// without a look at the bytes: the same formula object, rewritten in turn,
// never gives a value of its former contents (one point or many).
TEST_F(EvaluatorTest, EveryWriterRenewsTheGeneration) {
  FormulaCode f = Compiled("X+1");
  const Real xs[] = {1, 2, 3};
  auto values = [&f, &xs] {
    Real out[3];
    EvaluateFormula(xs, 0, f, out);
    EXPECT_EQ(out[0], EvaluateFormula(1, 0, f));
    return std::vector<Real>(out, out + 3);
  };
  EXPECT_EQ(values(), (std::vector<Real>{2, 3, 4}));
  std::set<uint64_t> seen = {f.Generation()};
  EXPECT_NE(f.Generation(), 0u);
  auto renewed = [&f, &seen] { return f.Generation() != 0 && seen.insert(f.Generation()).second; };

  ASSERT_TRUE(CompileText("X+5", f));  // the compiler (same code, another constant)
  EXPECT_TRUE(renewed());
  EXPECT_EQ(values(), (std::vector<Real>{6, 7, 8}));
  EXPECT_FALSE(CompileText("X+", f));  // a refused text is written too
  EXPECT_TRUE(renewed());

  RecordWriter w;
  WriteFormulaCode(w, Compiled("X*10"));
  RecordReader r(w.Bytes());
  ReadFormulaCode(r, f);  // the record reader
  EXPECT_TRUE(renewed());
  EXPECT_EQ(values(), (std::vector<Real>{10, 20, 30}));

  const FormulaCode minus = Compiled("X-1");
  seen.insert(minus.Generation());
  EXPECT_EQ(EvaluateFormula(1, 0, minus), 0);
  CopyFormula(minus, f);  // a copy takes the generation with the bytes
  EXPECT_EQ(f.Generation(), minus.Generation());
  EXPECT_EQ(values(), (std::vector<Real>{0, 1, 2}));
  f = Compiled("X*X");
  seen.insert(f.Generation());
  EXPECT_EQ(values(), (std::vector<Real>{1, 4, 9}));

  formula::FormulaWriter(f).Constants()[0] = 7;  // by hand (the leading 0 of the compiled form)
  EXPECT_TRUE(renewed());
  EXPECT_EQ(values(), (std::vector<Real>{8, 11, 16}));
  formula::SetFormulaText(f, "the text alone");
  EXPECT_TRUE(renewed());
  EXPECT_EQ(values(), (std::vector<Real>{8, 11, 16}));
}

TEST_F(EvaluatorTest, ManyFormulasInTurn) {
  std::vector<FormulaCode> fs;
  for (int k = 1; k <= 20; ++k) fs.push_back(Compiled("X*" + std::to_string(k)));
  for (int round = 0; round < 3; ++round) {
    for (int k = 1; k <= 20; ++k) EXPECT_EQ(EvaluateFormula(2, 0, fs[k - 1]), 2 * k);
    for (int k = 1; k <= 20; k += 10) {  // two in alternation
      EXPECT_EQ(EvaluateFormula(1, 0, fs[k - 1]), k);
      EXPECT_EQ(EvaluateFormula(1, 0, fs[k]), k + 1);
    }
  }
}

#if defined(__x86_64__) || defined(__i386__)
uint16_t ControlWord() {
  uint16_t cw;
  asm volatile("fnstcw %0" : "=m"(cw));
  return cw;
}
#else
uint16_t ControlWord() {
  return 0;
}
#endif

TEST_F(EvaluatorTest, FaultsLeaveNoTrace) {
  const FormulaCode faults[] = {Compiled("1/X"),       Compiled("LN(X)"),
                                Compiled("SQRT(X)-1"), Compiled("EXP(X/0.0001)"),
                                Compiled("X^3"),       Compiled("X*X*X"),
                                Compiled("ASIN(X+1)"), Compiled("X^0.5+EXP(1E+5*X)"),
                                Compiled("X^2+X^2-4"), Compiled("(X+1)*((X+1)*(X+1))")};
  const int kFaultFlags = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;
  const uint16_t cw = ControlWord();
  const int rounding = std::fegetround();
  std::feclearexcept(FE_ALL_EXCEPT);
  for (const FormulaCode& f : faults) {
    for (Real x : {Real(0), Real(-1), Real(1e2000L), Real(2)}) {
      EvaluateFormula(x, 0, f);
      EvaluateFormulaDirect(x, 0, f);
    }
    EXPECT_EQ(std::fetestexcept(kFaultFlags), 0) << std::string(f.Text().View());
  }
  EXPECT_EQ(ControlWord(), cw);
  EXPECT_EQ(std::fegetround(), rounding);
  // A fault of other code before an evaluation is not swallowed by it.
  volatile Real zero = 0;
  EXPECT_EQ(1.0L / zero, kInf);
  EXPECT_NE(std::fetestexcept(FE_DIVBYZERO), 0);
  EXPECT_EQ(EvaluateFormula(0, 0, faults[0]), U);
  EXPECT_NE(std::fetestexcept(FE_DIVBYZERO), 0);
  std::feclearexcept(FE_ALL_EXCEPT);
}

TEST_F(EvaluatorTest, SignClass) {
  const struct {
    Real v;
    int cls;
  } cases[] = {{1e100L, 2}, {3e303L, 2}, {-1e100L, -1}, {9.9e99L, 1},
               {-5, -1},    {0, 0},      {1e-4000L, 1}};
  for (const auto& c : cases) EXPECT_EQ(formula::SignClass(c.v), c.cls) << c.v;
}

TEST_F(EvaluatorTest, Derivative) {
  platform::ResetInput();
  platform::PostKey(platform::KeyWord('a', 30));
  ASSERT_TRUE(platform::KeyAvailable());
  EXPECT_NEAR(FormulaDerivative(1, Compiled("X^2")), 2, 1e-12L);
  EXPECT_TRUE(platform::KeyAvailable());  // the calling command empties the keyboard, not this
  platform::ResetInput();
  EXPECT_NEAR(FormulaDerivative(0, Compiled("SIN(X)")), 1, 1e-8L);
  EXPECT_EQ(FormulaDerivative(0, Compiled("SQRT(X)")), UndefinedValue);      // one side undefined
  EXPECT_EQ(FormulaDerivative(100, Compiled("1E+97*X^2")), UndefinedValue);  // 2e99 / h too big
}

TEST_F(EvaluatorTest, CopiesAndConstants) {
  ValuedFormula v;
  v.spare = 7;
  const FormulaCode two_pi = Compiled("2*PI");
  EvaluateConstant(two_pi, v);
  EXPECT_EQ(v.spare, 0);
  EXPECT_EQ(v.formula.Text(), two_pi.Text());
  EXPECT_EQ(v.formula.Code(), two_pi.Code());
  EXPECT_EQ(v.value, 2 * kPi);
  EvaluateConstant(Compiled("1/0"), v);
  EXPECT_EQ(v.value, U);

  v.spare = 9;
  CopyFormula(Compiled("X+1"), v);
  EXPECT_EQ(v.spare, 0);
  EXPECT_EQ(EvaluateFormula(1, 0, v.formula), 2);
}

}  // namespace
}  // namespace formula
