#include "formula/compiler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "formula/text.h"

namespace formula {
namespace {

constexpr Real kPi = 3.14159265358979323846264338327950288L;

// Code in the notation of the tables: cN constant N, X argument, Y second
// variable, swap, + - * / ^, and the function letters A..Q.
std::string Code(std::string_view notation) {
  std::istringstream in{std::string(notation)};
  std::string token, bytes;
  while (in >> token) {
    if (token[0] == 'c' && token.size() > 1) {
      bytes += static_cast<char>(std::stoi(token.substr(1)));
    } else if (token == "X") {
      bytes += '\x1E';
    } else if (token == "Y") {
      bytes += '\x1D';
    } else if (token == "swap") {
      bytes += '\xFF';
    } else if (token.size() == 1 && std::string_view("+-*/^").find(token[0]) != std::string::npos) {
      bytes += static_cast<char>(0x22 + std::string_view("+-*/^").find(token[0]));
    } else {
      EXPECT_TRUE(token.size() == 1 && token[0] >= 'A' && token[0] <= 'Q') << token;
      bytes += token[0];
    }
  }
  return bytes;
}

struct Compiled {
  bool ok = false;
  std::string code;
  std::array<Real, kConstantCount> constants{};
};

// Compiles the text as it stands (no upper-casing).
Compiled Compile(std::string_view text) {
  Compiled r;
  ShortString code;
  code.Assign(text);
  bool error = true;
  CompileFormula(code, r.constants, error);
  r.ok = !error;
  r.code = std::string(code.View());
  return r;
}

struct Case {
  const char* text;
  const char* code;
  std::vector<Real> constants;
};

void ExpectCompiles(const Case& c) {
  SCOPED_TRACE(c.text);
  const Compiled r = Compile(c.text);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.code, Code(c.code));
  for (size_t i = 0; i < c.constants.size(); ++i) EXPECT_EQ(r.constants[i], c.constants[i]) << i;
  // The entries past the ones used stay as they were (zero here).
  for (size_t i = c.constants.size(); i < kConstantCount; ++i) EXPECT_EQ(r.constants[i], 0) << i;
}

TEST(CompileFormula, WorkedResults) {
  const std::vector<Case> cases = {
      {"X", "c0 X +", {0}},
      {"2*X-1", "c1 X * c0 swap + c2 -", {0, 2, 1}},
      {"-X^2+SIN(X)", "c0 c0 + X c1 ^ - X A +", {0, 2}},
      {"X/(X-1)", "X c1 - X swap / c0 swap +", {0, 1}},
      {"LOG2(X)", "c1 L c2 swap / X L * c0 swap +", {0, 2, 1}},  // (1 / LN 2) * LN X
      {"S(X)", "X A c0 swap +", {0}},
      {"Y*X", "Y X * c0 swap +", {0}},
  };
  for (const Case& c : cases) ExpectCompiles(c);
}

TEST(CompileFormula, EdgeCases) {
  const std::vector<Case> cases = {
      {"-X", "c0 c0 + X -", {0}},                                     // 0 - X
      {"X-(-X)", "c0 X + c0 X - -", {0}},                             // 2X
      {"(-X)+(-X)+(-X)", "c0 X - c0 swap + c0 X - + c0 X - +", {0}},  // every "(-" is unary
      {"X*(-2)", "c0 c1 - X swap * c0 swap +", {0, 2}},
      {"1E+3*X", "c1 X * c0 swap +", {0, 1000}},
      {"1E-2", "c0 c1 +", {0, 0.01L}},
      {"2 *\tX;", "c1 X * c0 swap +", {0, 2}},  // blanks and unknown characters skipped
      {"2*PI", "c1 c2 * c0 swap +", {0, 2, kPi}},
      {"ACOSATG(X)", "X G c0 swap +", {0}},  // ACOS run into ATG
      {"E(X)", "X J c0 swap +", {0}},        // leading part of EXP
      {"SQ(X)+L(X)", "X N c0 swap + X K +", {0}},
      {"T+F", "c0 X + X +", {0}},                     // every argument name is the same byte
      {"X^2^3", "X c1 ^ c2 ^ c0 swap +", {0, 2, 3}},  // (X^2)^3
      {"SIN(COS(X))", "X B A c0 swap +", {0}},
      {"LOG10(X)", "c1 L c2 swap / X L * c0 swap +", {0, 10, 1}},
      {"LOG PI(X)", "c1 L c2 swap / X L * c0 swap +", {0, kPi, 1}},
      {".5+5.+.", "c0 c1 + c2 + c3 +", {0, 0.5L, 5, 0}},
      // A literal of more than 20 characters: the first 20 are the number.
      {"123456789012345678901234", "c0 c1 +", {0, 12345678901234567890.0L}},
      {"1E-5000", "c0 c1 +", {0, 0}},  // below the extended range: 0
  };
  for (const Case& c : cases) ExpectCompiles(c);
}

TEST(CompileFormula, Errors) {
  const char* const texts[] = {
      "SIN X", "2X", "X(1)", "()", "X+", "LOG(X)",          // the worked errors
      "I(X)", "N(X)", "G(X)", "P", "SINX", "LOGX(X)", "Z",  // not a keyword at an
                                                            // entry boundary
      "1E3*X", "1E+X", "2E+", "1.2.3", "1..2", "1E+5000",   // bad literals
      "X*-2", "2^-1", "+X", "X+*X", "-", "(-)",             // operator pairs
      "(X", "X)", ")X(", "(X)(X)", "(X)X", "SIN(X)X", "X2", "X+()", "SIN()", "LOG2", "2SIN(X)",
      "X SIN(X)", "PI SIN(X)",  // an operand before a function
      "", " ", "x+1",           // nothing left; lower case is skipped
  };
  for (const char* text : texts) EXPECT_FALSE(Compile(text).ok) << '"' << text << '"';
}

std::string Repeat(std::string_view first, std::string_view more, int times) {
  std::string s(first);
  for (int i = 0; i < times; ++i) s += more;
  return s;
}

TEST(CompileFormula, ConstantsTableLimits) {
  EXPECT_TRUE(Compile(Repeat("1", "+1", 26)).ok);   // 27 literals
  EXPECT_FALSE(Compile(Repeat("1", "+1", 27)).ok);  // 28
  EXPECT_FALSE(Compile(Repeat("PI", "+PI", 27)).ok);
  // A LOG takes one more constant: index 28 is the last.
  const Compiled one_log = Compile(Repeat("LOG2(X)", "+1", 26));
  ASSERT_TRUE(one_log.ok);
  EXPECT_EQ(one_log.constants[28], 1);
  EXPECT_FALSE(Compile(Repeat("LOG2(LOG3(X))", "+1", 25)).ok);
}

TEST(CompileFormula, LengthLimits) {
  // 127 X: the intermediate string and the code are exactly 255 bytes.
  const Compiled full = Compile(Repeat("X", "+X", 126));
  ASSERT_TRUE(full.ok);
  EXPECT_EQ(full.code.size(), 255u);
  EXPECT_FALSE(Compile(Repeat("X", "+X", 127)).ok);  // would need 257 bytes
  // Each "+X*X^X" lengthens the code by 7 bytes and the intermediate by 6.
  EXPECT_EQ(Compile(Repeat("X*X^X", "+X*X^X", 35)).code.size(), 254u);
  EXPECT_FALSE(Compile(Repeat("X*X^X", "+X*X^X", 36)).ok);
  // The LOG rewrite lengthens the intermediate string by 8 bytes.
  EXPECT_TRUE(Compile(Repeat("LOG2(X)", "+X", 120)).ok);
  EXPECT_FALSE(Compile(Repeat("LOG2(X)", "+X", 121)).ok);
  // Far too long, and very long words or literals, are rejected without harm.
  EXPECT_FALSE(Compile(std::string(255, 'A')).ok);
  EXPECT_FALSE(Compile(std::string(255, '(')).ok);
  EXPECT_TRUE(Compile(std::string(255, '9')).ok);
}

// (X+1)*((X+1)*(...)) keeps one value per level on the stack.
std::string Nested(int terms) {
  std::string s = "(X+1)";
  for (int i = 1; i < terms; ++i) s = "(X+1)*(" + s + ")";
  return s;
}

TEST(CompileFormula, StackPlaces) {
  EXPECT_TRUE(Compile(Nested(9)).ok);  // needs all 10 places
  EXPECT_FALSE(Compile(Nested(10)).ok);
  EXPECT_TRUE(
      Compile(Repeat("X", "+(X", 60) + std::string(60, ')')).ok);  // right nesting is shallow
}

TEST(CompileFormula, FailureLeavesCodeAndConstants) {
  ShortString code;
  code.Assign("2*X+");
  std::array<Real, kConstantCount> constants;
  constants.fill(7);
  bool error = false;
  CompileFormula(code, constants, error);
  EXPECT_TRUE(error);
  EXPECT_EQ(code.View(), "2*X+");
  for (Real c : constants) EXPECT_EQ(c, 7);
}

TEST(CompileText, UpperCasesAndKeepsText) {
  FormulaCode f;
  ASSERT_TRUE(CompileText("sin(x)*2", f));
  EXPECT_EQ(f.Text().View(), "sin(x)*2");
  EXPECT_EQ(std::string(f.Code().View()), Code("X A c1 * c0 swap +"));
  EXPECT_EQ(f.Constants()[1], 2);

  EXPECT_FALSE(CompileText("sin x", f));
  EXPECT_EQ(f.Text().View(), "sin x");

  // A text past 255 characters is rejected, not cut into another formula.
  const std::string long_text = Repeat("x", "+x", 127);
  EXPECT_FALSE(CompileText(long_text, f));
  EXPECT_EQ(f.Text().View(), long_text.substr(0, 255));
}

TEST(TextCase, OnlyLatinLettersChange) {
  // "\xA0\xE0" are Cyrillic letters in the program's code page.
  EXPECT_EQ(UpperCaseFormula("sin(x)+Tg(y)\xA0\xE0z{"), "SIN(X)+TG(Y)\xA0\xE0Z{");
  EXPECT_EQ(LowerCaseText("TALX1.DSK\x80\x9F@["), "talx1.dsk\x80\x9F@[");
}

// Random formulas over X and digits with every operator, nesting, unary minus
// and functions, printed with the parentheses their tree needs (all operators
// group left to right), must compute the tree's value when the code is run.
struct RandomFormula {
  std::mt19937 rng{12345};
  Real x = 0.7L;

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

  // Appends a subexpression of at most `budget` operands whose top operator
  // has priority `priority` (1 + -, 2 * /, 3 ^, 4 operand or parenthesised)
  // and returns its value; `used` is the number of operands.
  Real Build(int height, int budget, std::string& text, int& priority, int& used) {
    const int kind = (height == 0 || budget < 2) ? Pick(2) : Pick(9);
    priority = 4;
    if (kind <= 1) {
      used = 1;
      if (kind == 0) return text += 'X', x;
      const int digit = 1 + Pick(9);
      text += static_cast<char>('0' + digit);
      return digit;
    }
    if (kind == 2 || kind == 3) {  // a function, a unary minus or plain parentheses
      const char* heads[] = {"SIN(", "ABS(", "(-", "("};
      const int head = Pick(4);
      int inner = 0;
      std::string arg;
      const Real v = Build(height - 1, budget, arg, inner, used);
      if (head == 2 && inner <= 1) arg = "(" + arg + ")";
      text += heads[head] + arg + ")";
      return head == 0 ? std::sin(v) : head == 1 ? std::fabs(v) : head == 2 ? 0 - v : v;
    }
    const int op = Pick(5);
    const int op_priority = op < 2 ? 1 : op < 4 ? 2 : 3;
    std::string left, right;
    int lp = 0, rp = 0, lu = 0, ru = 0;
    const Real a = Build(height - 1, budget - 1, left, lp, lu);
    const Real b = Build(height - 1, budget - lu, right, rp, ru);
    used = lu + ru;
    if (lp < op_priority) left = "(" + left + ")";
    if (rp <= op_priority) right = "(" + right + ")";
    text += left + "+-*/^"[op] + right;
    priority = op_priority;
    switch (op) {
      case 0:
        return a + b;
      case 1:
        return a - b;
      case 2:
        return a * b;
      case 3:
        return a / b;
      default:
        return std::pow(a, b);
    }
  }
};

Real RunCode(const Compiled& c, Real x) {
  std::vector<Real> stack;
  for (unsigned char b : c.code) {
    if (b <= 0x1C) {
      stack.push_back(c.constants[b]);
    } else if (b == 0x1E) {
      stack.push_back(x);
    } else if (b == 0xFF) {
      std::swap(stack[stack.size() - 1], stack[stack.size() - 2]);
    } else if (b >= 0x22 && b <= 0x26) {
      const Real v = stack.back();
      stack.pop_back();
      Real& a = stack.back();
      a = b == 0x22   ? a + v
          : b == 0x23 ? a - v
          : b == 0x24 ? a * v
          : b == 0x25 ? a / v
                      : std::pow(a, v);
    } else if (b == 'A') {
      stack.back() = std::sin(stack.back());
    } else if (b == 'M') {
      stack.back() = std::fabs(stack.back());
    }
  }
  EXPECT_EQ(stack.size(), 1u);
  return stack.empty() ? 0 : stack.back();
}

TEST(CompileFormula, RandomFormulasComputeTheirTrees) {
  RandomFormula gen;
  for (int i = 0; i < 2000; ++i) {
    std::string text;
    int priority = 0, used = 0;
    // At most 9 operands, so the code never needs more than 10 stack places.
    const Real expected = 0 + gen.Build(6, 9, text, priority, used);
    const Compiled c = Compile(text);
    ASSERT_TRUE(c.ok) << text;
    const Real got = RunCode(c, gen.x);
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(got)) << text;
    } else {
      EXPECT_EQ(got, expected) << text;
    }
  }
}

}  // namespace
}  // namespace formula
