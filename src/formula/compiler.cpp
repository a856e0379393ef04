// The formula compiler in five passes over an intermediate infix string S:
//   1. ScanText: tokenise the text into S (operand bytes, letters, parentheses
//      0x20/0x21, operators) and collect the literal numbers;
//   2. RewriteLog: LOG b(...) becomes (1 / LN(b)) * LN(...);
//   3. InsertUnaryZeros: a minus at the start or after "(" gets a 0 before it;
//   4. CheckSyntax: rules over adjacent pairs, and the number of reductions;
//   5. ReduceToPostfix: repeatedly reduce the leftmost operator whose priority
//      is not lower than that of the operator after it.
// S starts as 0 + so every formula has at least one reduction. S and the code
// never pass 255 bytes: a formula that would need more is rejected.
#include "formula/compiler.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "formula/text.h"

namespace formula {
namespace {

constexpr uint8_t kPlaceholder = 0x1F;  // an already-emitted subexpression
constexpr uint8_t kOpen = 0x20;
constexpr uint8_t kClose = 0x21;
constexpr uint8_t kLetterLn = 'L';
constexpr uint8_t kLetterLog = 'O';
constexpr uint8_t kLetterPi = 'P';

constexpr int kMaxLength = 255;
constexpr int kLastConstantIndex = kConstantCount - 1;
constexpr size_t kMaxLiteral = 20;

constexpr std::string_view kKeywords =
    "Y   T   X   F   SIN COS TG  CTG ASINACOSATG ACTGEXP LG  LN  ABS SQRTLOG PI  INT ";
constexpr std::array<uint8_t, 20> kKeywordCodes = {
    kCodeY, kCodeArgument, kCodeArgument, kCodeArgument, 'A', 'B', 'C', 'D', 'F', 'G',
    'H',    'I',           'J',           'K',           'L', 'M', 'N', 'O', 'P', 'Q'};

constexpr Real kPi = 3.14159265358979323846264338327950288L;

bool IsOperand(uint8_t b) {
  return b <= kPlaceholder;
}
bool IsBinary(uint8_t b) {
  return b >= kCodeAdd && b <= kCodePower;
}
bool IsLetter(uint8_t b) {
  return b > 0x40;
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A byte string that refuses to grow past 255 bytes. The array is larger so
// an edit can be checked before it is made.
struct WorkString {
  std::array<uint8_t, 1024> b;  // only b[0..len-1] is ever read
  int len = 0;

  bool Push(uint8_t v) {
    if (len >= kMaxLength) return false;
    b[len++] = v;
    return true;
  }
  // Inserts `count` bytes before index `at` (0 <= at <= len).
  bool Insert(int at, const uint8_t* bytes, int count) {
    if (at < 0 || at > len || len + count > kMaxLength) return false;
    std::memmove(&b[at + count], &b[at], static_cast<size_t>(len - at));
    std::memcpy(&b[at], bytes, static_cast<size_t>(count));
    len += count;
    return true;
  }
  // Replaces the `count` bytes from `at` by one placeholder.
  void CollapseToPlaceholder(int at, int count) {
    b[at] = kPlaceholder;
    std::memmove(&b[at + 1], &b[at + count], static_cast<size_t>(len - at - count));
    len -= count - 1;
  }
};

struct Compilation {
  WorkString s;
  std::array<Real, kConstantCount> constants{};
  int next_constant = 1;  // n: the next free index of the constants table
};

// Stores a value in the next free constant and returns its byte, or -1 when
// the table is full.
int AddConstant(Compilation& c, Real value) {
  if (c.next_constant > kLastConstantIndex) return -1;
  c.constants[c.next_constant] = value;
  return c.next_constant++;
}

// A literal is [digits] [. [digits]] [E sign digits] with at least one digit
// or point before the exponent; "." alone is 0. Values beyond the extended
// range are invalid; values too small for it become 0 or a denormal.
bool ConvertLiteral(std::string_view lit, Real& value) {
  size_t i = 0;
  while (i < lit.size() && IsDigit(lit[i])) ++i;
  const size_t integer_end = i;
  if (i < lit.size() && lit[i] == '.') {
    ++i;
    while (i < lit.size() && IsDigit(lit[i])) ++i;
  }
  if (i == 0) return false;
  const size_t mantissa_end = i;
  if (i < lit.size() && lit[i] == 'E') {
    ++i;
    if (i >= lit.size() || (lit[i] != '+' && lit[i] != '-')) return false;
    ++i;
    const size_t digits = i;
    while (i < lit.size() && IsDigit(lit[i])) ++i;
    if (i == digits) return false;
  }
  if (i != lit.size()) return false;

  // Whole numbers of up to 19 digits fit 64 bits and convert directly.
  if (integer_end == lit.size() && lit.size() <= 19) {
    uint64_t whole = 0;
    for (char d : lit) whole = whole * 10 + static_cast<uint64_t>(d - '0');
    value = static_cast<Real>(whole);
    return true;
  }

  // "0" in front and behind a final point make ".5", "5." and "." readable by
  // strtold; the C locale makes the point the decimal separator whatever the
  // user's locale is.
  char buffer[kMaxLiteral + 4];
  size_t k = 0;
  buffer[k++] = '0';
  for (size_t j = 0; j < mantissa_end; ++j) buffer[k++] = lit[j];
  if (lit[mantissa_end - 1] == '.') buffer[k++] = '0';
  for (size_t j = mantissa_end; j < lit.size(); ++j) buffer[k++] = lit[j];
  buffer[k] = '\0';

  locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (c_locale == static_cast<locale_t>(0)) return false;
  char* end = nullptr;
  const Real v = strtold_l(buffer, &end, c_locale);
  freelocale(c_locale);
  if (end != buffer + k || !std::isfinite(v)) return false;
  value = std::fabs(v);
  return true;
}

// Pass 1. Returns false on any fault.
bool ScanText(std::string_view text, Compilation& c) {
  WorkString& s = c.s;
  s.Push(0x00);
  s.Push(kCodeAdd);
  c.constants[0] = 0.0L;
  int opened = 0;
  int closed = 0;
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    const char ch = text[i];
    if (ch >= 'A' && ch <= 'Z') {
      size_t j = i;
      while (j < size && text[j] >= 'A' && text[j] <= 'Z') ++j;
      const size_t at = kKeywords.find(text.substr(i, j - i));
      i = j;
      if (at == std::string_view::npos || at % 4 != 0) return false;
      int code = kKeywordCodes[at / 4];
      if (code == kLetterPi) code = AddConstant(c, kPi);
      if (code < 0 || !s.Push(static_cast<uint8_t>(code))) return false;
    } else if (IsDigit(ch) || ch == '.') {
      size_t j = i;
      while (j < size && (IsDigit(text[j]) || text[j] == '.')) ++j;
      // An exponent needs its sign and at least two characters after the E.
      if (j < size && text[j] == 'E' && size - j - 1 >= 2 &&
          (text[j + 1] == '+' || text[j + 1] == '-')) {
        j += 2;
        while (j < size && (IsDigit(text[j]) || text[j] == '.')) ++j;
      }
      // A longer run is consumed whole; its first 20 characters are the number.
      const std::string_view literal = text.substr(i, std::min(j - i, kMaxLiteral));
      i = j;
      Real value = 0;
      if (!ConvertLiteral(literal, value)) return false;
      const int code = AddConstant(c, value);
      if (code < 0 || !s.Push(static_cast<uint8_t>(code))) return false;
    } else {
      ++i;
      uint8_t code = 0;
      switch (ch) {
        case '(':
          code = kOpen;
          ++opened;
          break;
        case ')':
          code = kClose;
          ++closed;
          break;
        case '+':
          code = kCodeAdd;
          break;
        case '-':
          code = kCodeSubtract;
          break;
        case '*':
          code = kCodeMultiply;
          break;
        case '/':
          code = kCodeDivide;
          break;
        case '^':
          code = kCodePower;
          break;
        default:
          break;  // blanks, commas, lower-case letters, ... are skipped
      }
      if (code != 0 && !s.Push(code)) return false;
    }
    // At most 27 literal numbers (PI included): index 28 stays for a LOG.
    if (closed > opened || c.next_constant > kLastConstantIndex) return false;
  }
  return opened == closed;
}

// Pass 2: O b becomes ( k / L ( b ) ) * L with constants[k] = 1, so the rest
// of the formula is the argument of the second LN.
bool RewriteLog(Compilation& c) {
  WorkString& s = c.s;
  for (int i = 0; i + 3 <= s.len; ++i) {
    if (s.b[i] != kLetterLog || s.b[i + 1] > kCodeLastConstant) continue;
    const uint8_t base = s.b[i + 1];
    const int one = AddConstant(c, 1.0L);
    if (one < 0) return false;
    const uint8_t tail[8] = {kCodeDivide, kLetterLn, kOpen,         base,
                             kClose,      kClose,    kCodeMultiply, kLetterLn};
    if (!s.Insert(i + 2, tail, 8)) return false;
    s.b[i] = kOpen;
    s.b[i + 1] = static_cast<uint8_t>(one);
  }
  return true;
}

// Pass 3: minus is unary only at the very start and directly after "(".
bool InsertUnaryZeros(WorkString& s) {
  const uint8_t zero = 0x00;
  if (s.len >= 3 && s.b[2] == kCodeSubtract && !s.Insert(2, &zero, 1)) return false;
  for (int i = 0; i + 1 < s.len; ++i) {
    if (s.b[i] == kOpen && s.b[i + 1] == kCodeSubtract && !s.Insert(i + 1, &zero, 1)) return false;
  }
  return true;
}

// Pass 4. Returns the number of reductions pass 5 makes, or -1 on a fault.
int CheckSyntax(const WorkString& s) {
  int reductions = 0;
  for (int i = 0; i + 1 < s.len; ++i) {
    const uint8_t u = s.b[i];
    const uint8_t v = s.b[i + 1];
    // An operand directly before a function letter ("2SIN(X)") would leave
    // the function's value unused, so it is rejected like "2X".
    if (IsOperand(u) && (IsOperand(v) || v == kOpen || IsLetter(v))) return -1;
    if (u == kOpen && IsBinary(v)) return -1;
    if (IsBinary(u) && v == kClose) return -1;
    if (IsLetter(u) && v != kOpen) return -1;
    if (IsBinary(u) && IsBinary(v)) return -1;
    if (u == kOpen && v == kClose) return -1;
    if (u == kLetterLog && v > kCodeLastConstant) return -1;
    if (u == kClose && v != kClose && !IsBinary(v)) return -1;
    if (u >= kCodeAdd) ++reductions;
  }
  const uint8_t last = s.b[s.len - 1];
  if (IsBinary(last) || IsLetter(last)) return -1;
  return reductions;
}

int Priority(uint8_t b, int depth) {
  if (b == kCodeAdd || b == kCodeSubtract) return depth * 40 + 1;
  if (b == kCodeMultiply || b == kCodeDivide) return depth * 40 + 2;
  if (b == kCodePower) return depth * 40 + 3;
  if (IsLetter(b)) return depth * 40 + 4;
  return 0;
}

// Reduces the operator or function at p, appending its code to `out`.
// Returns the number of bytes S shrank by, or -1 if S is not shaped as the
// syntax check guarantees (never on a checked formula).
int ReduceAt(WorkString& s, int p, WorkString& out) {
  int right = p + 1;
  while (right < s.len && s.b[right] == kOpen) ++right;
  if (right >= s.len || !IsOperand(s.b[right])) return -1;
  const int right_parens = right - (p + 1);
  int start = p;
  int count = 0;
  if (IsBinary(s.b[p])) {
    int left = p - 1;
    while (left >= 0 && s.b[left] == kClose) --left;
    if (left < 0 || !IsOperand(s.b[left])) return -1;
    const int left_parens = p - 1 - left;
    start = left - left_parens;  // the left operand with its parentheses
    count = 2 * right - 2 * left - 1;
    if (start < 0) return -1;
    for (int k = start; k < left; ++k) {
      if (s.b[k] != kOpen) return -1;
    }
    const bool left_emitted = s.b[left] != kPlaceholder;
    if (left_emitted && !out.Push(s.b[left])) return -1;
    if (s.b[right] != kPlaceholder && !out.Push(s.b[right])) return -1;
    // The right operand was computed earlier and lies below the left one.
    if (left_emitted && s.b[right] == kPlaceholder && !out.Push(kCodeSwap)) return -1;
    if (!out.Push(s.b[p])) return -1;
  } else {
    count = 2 * right - 2 * p;
    if (s.b[right] != kPlaceholder && !out.Push(s.b[right])) return -1;
    if (!out.Push(s.b[p])) return -1;
  }
  if (start + count > s.len) return -1;
  for (int k = right + 1; k <= right + right_parens; ++k) {
    if (s.b[k] != kClose) return -1;
  }
  s.CollapseToPlaceholder(start, count);
  return count - 1;
}

// Pass 5. The operators before the one being looked at form a chain of
// strictly rising priorities; a reduction changes S only after the chain and
// leaves the depth of everything after it unchanged, so the scan resumes
// where it stopped instead of starting again from the left, with the same
// choice of operator as a fresh scan.
bool ReduceToPostfix(WorkString& s, int reductions, WorkString& out) {
  std::array<int, 256> chain_pos;  // only chain_pos[0..chain-1] is ever read
  std::array<int, 256> chain_priority;
  int chain = 0;
  int depth = 0;
  int scan = 0;
  int done = 0;
  for (;;) {
    // The next operator or letter, or the end of S with priority 0.
    int q = scan;
    int q_priority = 0;
    for (; q < s.len; ++q) {
      const uint8_t b = s.b[q];
      if (b == kOpen) {
        ++depth;
      } else if (b == kClose) {
        --depth;
      } else if (b >= kCodeAdd) {
        q_priority = Priority(b, depth);
        break;
      }
    }
    while (chain > 0 && chain_priority[chain - 1] >= q_priority) {
      const int shrink = ReduceAt(s, chain_pos[chain - 1], out);
      if (shrink < 0 || ++done > reductions) return false;
      --chain;
      q -= shrink;
    }
    if (q >= s.len) break;
    if (chain >= static_cast<int>(chain_pos.size())) return false;
    chain_pos[chain] = q;
    chain_priority[chain] = q_priority;
    ++chain;
    scan = q + 1;
  }
  return done == reductions && s.len == 1 && s.b[0] == kPlaceholder;
}

// The most values the code holds on the evaluator's stack at once.
int StackDepth(const WorkString& code) {
  int depth = 0;
  int deepest = 0;
  for (int i = 0; i < code.len; ++i) {
    const uint8_t b = code.b[i];
    if (b <= kCodeArgument) {
      deepest = std::max(deepest, ++depth);
    } else if (IsBinary(b)) {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

void CompileFormula(ShortString& code, std::array<Real, kConstantCount>& constants, bool& error) {
  error = true;
  Compilation c;
  if (!ScanText(code.View(), c) || !RewriteLog(c) || !InsertUnaryZeros(c.s)) return;
  const int reductions = CheckSyntax(c.s);
  if (reductions < 0) return;
  WorkString out;
  if (!ReduceToPostfix(c.s, reductions, out) || StackDepth(out) > kStackPlaces) return;

  code.length = static_cast<uint8_t>(out.len);
  std::memcpy(code.bytes.data(), out.b.data(), static_cast<size_t>(out.len));
  for (int i = 0; i < c.next_constant; ++i) constants[i] = c.constants[i];
  error = false;
}

bool CompileText(std::string_view text, FormulaCode& f) {
  FormulaWriter w(f);
  w.Text().Assign(text);
  w.Code().Assign(UpperCaseFormula(text));
  if (text.size() > 255) return false;
  bool error = true;
  CompileFormula(w.Code(), w.Constants(), error);
  return !error;
}

}  // namespace formula
