// Case conversion of formula texts and file names. Only the Latin letters
// change: Cyrillic letters and every other byte stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace formula {

// a..z become A..Z; done before every compilation of a formula.
std::string UpperCaseFormula(std::string_view text);
// A..Z become a..z; used for file names shown to the user.
std::string LowerCaseText(std::string_view text);

}  // namespace formula
