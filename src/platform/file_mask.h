// DOS file masks: the last part of a FindFiles mask compared with one name.
#pragma once

#include <string>

namespace platform {

// True when name fits mask: * stands for any run of characters, ? for any one,
// letters compare without regard to case. As on DOS, "NAME.*" also fits NAME
// without an extension, so "*.*" fits everything. Both are C strings: a zero
// byte ends them.
bool MatchDosMask(const std::string& mask, const std::string& name);

}  // namespace platform
