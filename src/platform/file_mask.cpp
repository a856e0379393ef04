/*
 * Matches a name against a mask in one pass that backtracks only to the latest star, then retries
 * masks ending in ".*" without that ending.
 */
#include "platform/file_mask.h"

namespace platform {
namespace {

char Fold(char c) {
  return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Pattern match without regard to case: * any run, ? any one character.
bool MatchMask(const char* mask, const char* name) {
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    if (*mask == '*') {
      star = mask++;
      resume = name;
    } else if (*mask == '?' || Fold(*mask) == Fold(*name)) {
      ++mask;
      ++name;
    } else if (star) {
      // Mismatch: the star takes one more character. For "*.txt" and "a.b.txt" it grows from "a"
      // to "a.b".
      mask = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*mask == '*') ++mask;
  return *mask == 0;
}

}  // namespace

bool MatchDosMask(const std::string& mask, const std::string& name) {
  if (MatchMask(mask.c_str(), name.c_str())) return true;
  if (mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ".*") == 0 &&
      name.find('.') == std::string::npos) {
    return MatchMask(mask.substr(0, mask.size() - 2).c_str(), name.c_str());
  }
  return false;
}

}  // namespace platform
