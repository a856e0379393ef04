/*
 * Converts a copy of the text by explicit byte ranges rather than the C library's case functions,
 * so the locale has no influence.
 */
#include "formula/text.h"

namespace formula {

std::string UpperCaseFormula(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

std::string LowerCaseText(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

}  // namespace formula
