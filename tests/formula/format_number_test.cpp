#include "formula/format_number.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "formula/compiler.h"
#include "formula/evaluator.h"

namespace formula {
namespace {

constexpr Real kPi = 3.14159265358979323846264338327950288L;

TEST(FormatNumberTest, Table) {
  const struct {
    Real value;
    const char* text;
  } cases[] = {
      // fixed notation, nine decimals at most
      {0, "0"},
      {-0.0L, "0"},
      {3, "3"},
      {2.5L, "2.5"},
      {-0.125L, "-0.125"},
      {2 * kPi, "6.283185307"},
      {1.0L / 3, "0.333333333"},
      {2.0L / 3, "0.666666667"},  // rounded, not cut
      {10000, "10000"},           // the thresholds themselves stay fixed
      {-10000, "-10000"},
      {0.00001L, "0.00001"},
      {-0.00001L, "-0.00001"},
      {0.0000123L, "0.0000123"},    // not below 0.00001
      {9999.9999999996L, "10000"},  // rounds up to the threshold
      {99.0000000004L, "99"},
      // above 10000: the mantissa cut to 12 characters, "E+" and two digits
      {10000.5L, "1.00005E+04"},
      {123456.7L, "1.234567E+05"},
      {-123456.7L, "-1.234567E+05"},
      {99999.99999L, "9.999999999E+04"},
      {12345678901.0L, "1.2345678901E+10"},
      {-12345678901.0L, "-1.23456789E+10"},  // one decimal less for the sign
      {10000.0001L, "1.00000001E+04"},
      {10000.000001L, "1.0000000001E+04"},
      {10000.0000001L, "1.00E+04"},  // zeros dropped down to position 5 only
      {1e99L, "1.00E+99"},
      {1e100L, "1.00E+100"},  // three exponent digits rather than "E+00"
      {LDBL_MAX, "1.1897314953E+4932"},
      // below 0.00001: "E", sign and four digits
      {0.0000012L, "1.20E-0006"},
      {0.0000099999L, "9.9999E-0006"},
      {1e-10L, "1.00E-0010"},
      {-1e-10L, "-1.0E-0010"},
      {LDBL_TRUE_MIN, "3.6451995318E-4951"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << double(c.value);
}

// A number typed by the learner is compiled and evaluated in extended
// precision before it is shown.
TEST(FormatNumberTest, TypedNumbers) {
  InitEvaluator();
  const struct {
    const char* typed;
    const char* text;
  } cases[] = {{"0.00001", "0.00001"}, {"10000.5", "1.00005E+04"}, {"2*PI", "6.283185307"},
               {"1/3", "0.333333333"}, {"-1/8", "-0.125"},         {"1E-6*1.2", "1.20E-0006"}};
  for (const auto& c : cases) {
    FormulaCode f;
    ASSERT_TRUE(CompileText(c.typed, f)) << c.typed;
    EXPECT_EQ(FormatNumber(EvaluateFormula(0, 0, f)), c.text) << c.typed;
  }
}

}  // namespace
}  // namespace formula
