// The program state as JSON, for the headless driver. Each module that has
// state worth showing registers one section: a name and a function that
// returns the section's JSON value.
#pragma once

#include <string>
#include <string_view>

namespace platform {

using StateSectionFn = std::string (*)();
// Registers (or replaces) the section of that name.
void RegisterStateSection(const char* name, StateSectionFn fn);
// {"mode": ..., "palette": [...], <sections in order of registration>}
std::string DumpState();
// Quotes and escapes a code page 1125 text as a JSON string in UTF-8.
std::string JsonString(std::string_view cp1125);

}  // namespace platform
