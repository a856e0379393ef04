// FormatNumber. The scientific form is built from the 23-character field of
// an extended real: sign or blank, one digit, point, 14 decimals (the value
// rounded to 15 significant digits), "E", exponent sign and four digits; the
// field is then cut, not rounded again. snprintf does the rounding (from the
// exact binary value) and only its digits are taken, so the locale's decimal
// point never shows.
#include "formula/format_number.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace formula {
namespace {

// The digits of a text, in order.
std::string DigitsOf(const char* begin, const char* end) {
  std::string d;
  for (const char* p = begin; p != end; ++p) {
    if (*p >= '0' && *p <= '9') d += *p;
  }
  return d;
}

// Mantissa and exponent of |x| rounded to 15 significant digits.
void Scientific15(Real x, std::string& mantissa, int& exponent) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14Le", std::fabs(x));
  const char* e = buf;
  while (*e != '\0' && *e != 'e' && *e != 'E') ++e;
  mantissa = DigitsOf(buf, e);  // 15 digits
  exponent = *e != '\0' ? std::atoi(e + 1) : 0;
}

// Removes the zeros at positions 12, 11, ... down to 5 (counted from 1) of a
// 12-character mantissa, stopping at the first other character.
void DropZeros(std::string& m) {
  size_t i = m.size();
  while (i >= 5 && m[i - 1] == '0') {
    m.erase(i - 1, 1);
    --i;
  }
}

std::string FormatScientific(Real x, bool small) {
  std::string digits;
  int exponent = 0;
  Scientific15(x, digits, exponent);
  // The field without its leading blank: "-d.ddddddddddddddE+dddd" or "d.dd...".
  std::string field = x < 0 ? "-" : "";
  field += digits.substr(0, 1);
  field += '.';
  field += digits.substr(1);
  std::string m = field.substr(0, 12);
  DropZeros(m);
  const int e = std::abs(exponent);
  char exp_text[16];
  if (small) {
    std::snprintf(exp_text, sizeof exp_text, "E%c%04d", exponent < 0 ? '-' : '+', e);
  } else if (e < 100) {
    std::snprintf(exp_text, sizeof exp_text, "E+%02d", e);
  } else {
    // Two digits would show 1e100 as 1E+00: beyond them all digits are kept.
    std::snprintf(exp_text, sizeof exp_text, "E+%d", e);
  }
  return m + exp_text;
}

std::string FormatFixed(Real x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9Lf", std::fabs(x));
  // Integer digits, then the point (in whatever form the locale has), then 9 decimals.
  std::string digits = DigitsOf(buf, buf + std::char_traits<char>::length(buf));
  std::string whole = digits.substr(0, digits.size() - 9);
  std::string decimals = digits.substr(digits.size() - 9);
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  std::string s = x < 0 ? "-" : "";
  s += whole;
  if (!decimals.empty()) s += "." + decimals;
  return s;
}

}  // namespace

std::string FormatNumber(Real x) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
  const Real a = std::fabs(x);
  if (a > 10000.0L) return FormatScientific(x, false);
  if (x != 0 && a < 0.00001L) return FormatScientific(x, true);
  if (x == 0) return "0";
  return FormatFixed(x);
}

}  // namespace formula
